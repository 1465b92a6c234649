// The text plug-in as the editing window gets it: loaded by name through the plug-in factory, its cached
// TEXT paint mode, its channels, the balloon picture path and the scene items it registers per shape kind.
#include <TirvaneText/DrawingTool/DrawingToolText.h>
#include <TirvaneText/IBalloonsPath.h>
#include <TirvaneText/IObjectsConnectorID.h>
#include <TirvaneText/RudidPlugin.h>
#include <TirvaneText/SceneItems/BalloonItem.h>
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/UI/TextToolsWidget.h>

#include <TirvaneUtil/DrawingTools/SceneItemFactory.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/QuietPaintTool.h>
#include <Testing/ToolPluginContract.h>

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

using namespace Zelbor::Testing;

// Runs the text plug-in through a typed contract suite and then tests directly what belongs to
// this plug-in alone. TextTool is the suite's only input: its static functions give the library
// and item names, the paint modes and the paint tool the panel is built on. The plain tests below
// need no plug-in loading; they read the library's constants and resources, and build items and a
// panel themselves.
struct TextTool : ToolDescription<RudidPlugin, TextToolsWidget, 9>
{
    static std::string LibraryName() { return "TirvaneText"; }
    static QString ItemName() { return QStringLiteral("text"); }
    // Has to agree with PaintModes and CachedModes, which hold one entry each; a new mode touches
    // all three.
    static constexpr size_t MODE_COUNT = 1;
    static std::map<std::string, std::string> PaintModes() { return {{PaintTools::TEXT, ""}}; }
    static std::set<std::string> CachedModes() { return {PaintTools::TEXT}; }
    // The panel joins its mode's control to the paint tool as it is built.
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

// The contract's tests are type-parameterised, so they run for this plug-in only through this
// line.
INSTANTIATE_TYPED_TEST_SUITE_P(Text, ToolPluginContract, TextTool);

TEST(TextPluginTest, ChannelsEqualTheirNamesAndTheBalloonPathNamesAPresetsPicture)
{
    namespace Id = IObjectsConnectorID;
    for (const QString* channel : {&Id::TEXT_ITEM_REMOVED, &Id::TEXT_ITEM_PREVIEW_TO_TAB, &Id::TEXT_ITEM_ADD,
                                   &Id::RESET_ITEM_SELECTION})
        EXPECT_FALSE(channel->isEmpty());
    // Compared with literals, so that a changed value is noticed even where sender and receiver
    // share the constant.
    EXPECT_EQ(Id::TEXT_ITEM_REMOVED, "TEXT_ITEM_REMOVED");
    EXPECT_EQ(Id::TEXT_ITEM_PREVIEW_TO_TAB, "TEXT_ITEM_PREVIEW_TO_TAB");
    EXPECT_EQ(Id::TEXT_ITEM_ADD, "TEXT_ITEM_ADD");
    EXPECT_EQ(Id::RESET_ITEM_SELECTION, "RESET_ITEM_SELECTION");

    EXPECT_EQ(IBalloonsPath::PATH_TEMPLATE.arg("heart"), ":/TirvaneText/Balloon/heart.svg");
    ASSERT_EQ(IBalloonsPath::PRESET_NAMES.size(), 15u);
    // A preset added to the list fails here until a picture of the same name is in the resources
    // and marks an adjustable point 1.
    for (const std::string& name : IBalloonsPath::PRESET_NAMES) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFile::exists(IBalloonsPath::PATH_TEMPLATE.arg(QString::fromStdString(name))));
        EXPECT_TRUE(ReadSvgData(name).contains("data-adjustable-point=\"1\""));
    }
}

TEST(TextPluginTest, TheSceneItemFactoryMakesATextItemForTextsAndABalloonItemForBalloons)
{
    DovizIded::TextInfo text(DovizIded::IToolsId::Text);
    text.RenderingSettings().fontFamily = "Cantarell";
    text.RenderingSettings().text = "Hi";
    // The factory returns a raw pointer, which the test takes over; with no group given,
    // GetGroupItem has to be null.
    std::unique_ptr<ISceneItem> textItem(SceneItemFactory::CreateShape(DovizIded::ShapeInfo(text), nullptr));
    auto* typedText = dynamic_cast<TextItem*>(textItem.get());
    ASSERT_NE(typedText, nullptr);
    EXPECT_EQ(typedText->GetGroupItem(), nullptr);
    EXPECT_EQ(typedText->Settings().ToTextInfo().RenderingSettings().text, "Hi");

    DovizIded::BalloonInfo balloon(DovizIded::IToolsId::Text);
    balloon.name = "heart";
    // Here the text item is passed as the group and must come back from GetGroupItem. The balloon
    // is declared later and so destroyed first, while its group still exists.
    std::unique_ptr<ISceneItem> balloonItem(
        SceneItemFactory::CreateShape(DovizIded::ShapeInfo(balloon), textItem.get()));
    auto* typedBalloon = dynamic_cast<BalloonItem*>(balloonItem.get());
    ASSERT_NE(typedBalloon, nullptr);
    EXPECT_EQ(typedBalloon->GetGroupItem(), textItem.get());
    EXPECT_EQ(typedBalloon->LoadedName(), "heart");
}

TEST(TextPluginTest, NothingOfTheLibraryListensOrSendsOnTheRemovedChannel)
{
    DovizIded::TextInfo text(DovizIded::IToolsId::Text);
    text.RenderingSettings().fontFamily = "Cantarell";
    TextItem item(text, nullptr);
    // Item and panel are both built before the bus is asked, so that whatever their construction
    // registered is seen.
    TextToolsWidget panel(std::make_shared<QuietPaintTool>());
    // The casts give both pointers one type, which a braced list in a range loop needs.
    for (const QObject* object : {static_cast<const QObject*>(&item), static_cast<const QObject*>(&panel)}) {
        for (const Util::ObjectsConnector::Registration& registration :
             Util::ObjectsConnector::registrationsOf(object))
            EXPECT_NE(registration.channel, IObjectsConnectorID::TEXT_ITEM_REMOVED);
    }
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
