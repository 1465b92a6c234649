// What the background-removal panel keeps beyond its life and reports: its preferences (first-start
// values, the keys, the contour smoothing read but never written), its project state in the document
// (the background choice and the step-1 snapshot, a project's image file taken only when it is a
// readable picture), the parameters and roads of its statistics events, and its step tips.
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImageLibraryWidget.h>
#include <TirvaneBackgroundRemove/UI/ProjectBackgroundFile.h>
#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

#include "PanelTestSupport.h"

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <EditCore/Shapes/LassoInfo.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Serialization/SerializerProperty.h>

#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/Property/Property.h>

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;
using Statistics = DovizIded::IStatisticsEventHandler;

// Runs the real panel and checks what it leaves outside itself. Values go in through its Ui, the
// settings store or a project node, and the results are read back from those places or from
// recorded statistics. The tests make their panels through one fixture whose store outlives them,
// so a second panel sees what a first one saved. Statistics are checked both as the parameter map
// the panel builds and as events found by name at a document's handler. The last tests tie help
// texts, anchors and animations to the current page and tab.
QImage Grey()
{
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(qRgb(90, 90, 90));
    return picture;
}

class PanelStateTest : public ::testing::Test
{
protected:
    // The panel takes its stored preferences while it is being built, so a test that wants certain
    // values must have them in the store before calling this.
    std::unique_ptr<EraseBackgroundToolsWidget> NewPanel()
    {
        auto panel = std::make_unique<EraseBackgroundToolsWidget>(registry);
        panel->resize(400, 700);
        return panel;
    }
    // Builds the store key from the widget's name in the Ui: "brushWidget" gives
    // "EraseBackgroundToolsWidget_brushWidgetValue".
    std::string Key(const char* widget) const
    {
        return std::string("EraseBackgroundToolsWidget_") + widget + "Value";
    }
    // A project node of the panel with these values, read by the panel.
    void ReadProject(EraseBackgroundToolsWidget& panel, const Proc::Color& color, const QString& file,
                     int imageType, bool imageMode)
    {
        Core::Property root;
        const SP<RudidUtil::ISerializer> project = RudidUtil::SerializerProperty::Create(std::move(root));
        // The child's name and the keys below have to match what the panel's own Serialize writes,
        // or the panel would not find them.
        const SP<RudidUtil::ISerializer> node = project->CreateChild("EraseBackgroundToolsWidget");
        node->WriteInt("color", static_cast<int>(color.rgba()));
        node->WriteString("file", file.toStdString());
        node->WriteInt("imageType", imageType);
        node->WriteBool("isImageMode", imageMode);
        // The panel receives the project and not the node, because it looks up its own child by
        // name.
        panel.Deserialize(project);
    }
    QString WritePicture(const QString& name)
    {
        const QString path = files.filePath(name);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        // The format is named, so the content is PNG whatever the suffix says. Without it QImage
        // would choose the format from the file name.
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    // Panels are locals of the tests and so die before the fixture's members. Whatever a panel
    // still writes at the end of its life finds the store in place.
    FreshPreferences preferences;
    RecordingStatistics statistics;
    std::shared_ptr<ClickingPaintTool> registry = std::make_shared<ClickingPaintTool>();
    QTemporaryDir files;
};

TEST_F(PanelStateTest, AFirstStartShowsTheDefaultsAndOnlyTheContourSmoothingIsNotWrittenBack)
{
    {
        // The block ends the panel's life before the store is read, so that values saved only at
        // that point count too.
        auto panel = NewPanel();
        Ui_EraseBackgroundToolsWidget& ui = panel->Ui();
        EXPECT_EQ(ui.brushWidget->GetValue(), 15);
        EXPECT_EQ(ui.smoothContourSlider->GetValue(), 1);
        EXPECT_EQ(ui.brushSizeAdjustEdgeWidget->GetValue(), 45);
        EXPECT_EQ(ui.brushSmoothAdjustEdgeWidget->GetValue(), 15);
        EXPECT_EQ(ui.brushSizeRefineEdgeWidget->GetValue(), 45);
        // QColor::name() gives lower-case digits, hence the conversion before comparing.
        EXPECT_EQ(ui.colorPicker->GetColor().name().toUpper(), QStringLiteral("#B38DF7"));
        EXPECT_EQ(ui.smoothSlider->GetValue(), 1);
        EXPECT_EQ(ui.morphSlider->GetValue(), 0);
        EXPECT_EQ(ui.selectionTabWidget->currentIndex(), 0);
        EXPECT_EQ(ui.selectionTabWidget->tabText(0), QStringLiteral("Brush"));

        // Every value set here differs from the first-start one checked above, so a control that
        // failed to save could not pass by showing its default again.
        ui.brushWidget->SetValue(33);
        ui.smoothContourSlider->SetValue(4);
        ui.morphSlider->SetValue(-2);
        ui.smoothSlider->SetValue(7);
        ui.colorPicker->SetColor(QColor(0x12, 0x34, 0x56));
        ui.selectionTabWidget->setCurrentIndex(1);
    }
    App::ISettingsManager& store = preferences.Store();
    // The fallback of -100 is none of the values set above, so a missing key fails the comparison.
    EXPECT_EQ(store.GetInt(Key("brushWidget"), -100), 33);
    EXPECT_EQ(store.GetInt(Key("morphSlider"), -100), -2);
    EXPECT_EQ(store.GetInt(Key("smoothSlider"), -100), 7);
    EXPECT_EQ(store.GetInt(Key("selectionTabWidget"), -100), 1);
    // The colour is stored as an int. qRgb(0x12, 0x34, 0x56) is 0xFF123456, which is negative as
    // an int, so it is cast back to QRgb before the comparison.
    EXPECT_EQ(static_cast<QRgb>(store.GetInt(Key("colorPicker"), 0)), qRgb(0x12, 0x34, 0x56));
    // The slider was moved to 4, yet not even a key may exist. The second panel below therefore
    // shows 1 again and not 4.
    EXPECT_FALSE(store.HasKey(Key("smoothContourSlider")));

    auto again = NewPanel();
    EXPECT_EQ(again->Ui().brushWidget->GetValue(), 33);
    EXPECT_EQ(again->Ui().morphSlider->GetValue(), -2);
    EXPECT_EQ(again->Ui().smoothContourSlider->GetValue(), 1);
    EXPECT_EQ(again->Ui().selectionTabWidget->currentIndex(), 1);
}

TEST_F(PanelStateTest, TheProjectNodeHoldsTheBackgroundChoiceAndTheSnapshot)
{
    StatisticsDocument document(Grey(), &statistics);
    auto panel = NewPanel();
    panel->SetWorkspaceController(document.controller);

    // Nothing chosen: NO_COLOR and no snapshot.
    Core::Property root;
    SP<RudidUtil::ISerializer> project = RudidUtil::SerializerProperty::Create(std::move(root));
    panel->Serialize(project);
    SP<const RudidUtil::ISerializer> node = project->GetChild("EraseBackgroundToolsWidget");
    ASSERT_TRUE(node);
    // The number itself is not checked. It is kept to compare with what the panel writes after
    // reading it back.
    const int noColor = node->ReadInt("color", 0);
    // The fallbacks of these reads differ from the expected values, so a key that was not written
    // fails and does not pass as a default.
    EXPECT_EQ(node->ReadString("file", "?"), "");
    EXPECT_EQ(node->ReadInt("imageType", -1), 0);
    EXPECT_FALSE(node->ReadBool("isImageMode", true));
    EXPECT_FALSE(node->ReadBool("isForegroundScaleCorrected", true));
    // Without a snapshot there is no child node at all, not an empty one.
    EXPECT_FALSE(node->GetChild("selectStepSettings"));

    // Read back, NO_COLOR checks no background button.
    panel->Deserialize(project);
    // The group is reached through one of its buttons, and group() is null for a button that
    // belongs to none.
    QButtonGroup* group = panel->Ui().toolButtonTransparent->group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->checkedButton(), nullptr);
    Core::Property again;
    SP<RudidUtil::ISerializer> written = RudidUtil::SerializerProperty::Create(std::move(again));
    // Writes once more after reading. If the panel put a default colour in place of NO_COLOR,
    // merely opening and saving a project would change it.
    panel->Serialize(written);
    EXPECT_EQ(written->GetChild("EraseBackgroundToolsWidget")->ReadInt("color", 0), noColor);

    // A stored image shows its preview at once, before step 3; its choice checks the image button.
    const QString picture = WritePicture("wall.png");
    // The node carries both a colour and a file; isImageMode is what makes the file the current
    // choice.
    ReadProject(*panel, Proc::Color(255, 255, 255, 0), picture, ImageLibraryWidget::File, true);
    EXPECT_FALSE(panel->Ui().toolButtonImage->isHidden());
    EXPECT_TRUE(panel->Ui().toolButtonImage->isChecked());
    // Reading a background does not move the panel on: it stays on the first page although the
    // image belongs to a later step.
    EXPECT_EQ(panel->Ui().stackedWidget->currentIndex(), 0);
}

TEST_F(PanelStateTest, ASnapshotWithoutLassoShapesIsWrittenWithoutALassoList)
{
    using Settings = EraseBackgroundToolsWidget::SelectStepSettings;
    // Runs the round trip with an empty and a filled list, because the two are stored differently.
    for (const bool withLasso : {false, true}) {
        SCOPED_TRACE(withLasso);
        Settings snapshot;
        snapshot.index = 3;
        if (withLasso) {
            snapshot.lasso.emplace_back(DovizIded::LassoInfo());
            snapshot.lasso.emplace_back(DovizIded::LassoInfo());
        }
        Core::Property root;
        const SP<RudidUtil::ISerializer> project = RudidUtil::SerializerProperty::Create(std::move(root));
        Settings::Serialize(&snapshot, project);
        const SP<const RudidUtil::ISerializer> node = project->GetChild("selectStepSettings");
        ASSERT_TRUE(node);
        EXPECT_EQ(node->ReadInt("index", -1), 3);
        // An empty list leaves no collection behind, so reading has to take a missing one as zero
        // shapes and not as a broken snapshot.
        EXPECT_EQ(static_cast<bool>(node->GetCollection("lasso")), withLasso);
        const std::unique_ptr<Settings> read = Settings::Deserialize(project);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->index, 3);
        ASSERT_EQ(read->lasso.size(), withLasso ? 2u : 0u);
        // The list is read through the general ShapeInfo type, so the class id is what shows that
        // the lasso kind came back.
        for (const DovizIded::ShapeInfo& shape : read->lasso)
            EXPECT_EQ(shape.GetClassId(), DovizIded::LassoInfo::CLASS_ID);
    }
    Core::Property empty;
    // A project without the child gives null and not a default snapshot, which lets the caller
    // tell that none was stored.
    EXPECT_FALSE(Settings::Deserialize(RudidUtil::SerializerProperty::Create(std::move(empty))));
}

// The project's file is opened at once: only an existing regular file of a sane size whose content is a
// picture is taken, never a folder, a missing or relative path or a file that only claims to be one.
TEST_F(PanelStateTest, AProjectsBackgroundFileIsTakenOnlyWhenItIsAReadablePicture)
{
    const QString picture = WritePicture("picture.jpg");  // a PNG under another name: content decides
    // Plain text under a picture's suffix, so a check by name alone would take it.
    QFile text(files.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    QFile empty(files.filePath("empty.png"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(QDir(files.path()).mkdir("folder.png"));

    // One row is taken and six are refused, each of them on a ground of its own: content, zero
    // size, a folder, a missing file, a relative path and an empty one.
    const std::vector<std::pair<QString, bool>> cases = {
        {picture, true},
        {files.filePath("notes.png"), false},
        {files.filePath("empty.png"), false},
        {files.filePath("folder.png"), false},
        {files.filePath("missing.png"), false},
        {QStringLiteral("picture.jpg"), false},
        {QString(), false},
    };
    // An accepted path comes back unchanged and a refused one as an empty string, so the result
    // can be used directly as the file to open.
    for (const auto& [path, taken] : cases)
        EXPECT_EQ(ProjectBackgroundFile::Accept(path), taken ? path : QString()) << path.toStdString();

    auto panel = NewPanel();
    // Image mode is on but the file is refused, so the panel has to fall back on its own. The
    // colour in the node is opaque, which makes the fallback visible as a colour and not as
    // transparent.
    ReadProject(*panel, Proc::Color(1, 2, 3, 255), files.filePath("notes.png"), ImageLibraryWidget::File,
                true);
    EXPECT_TRUE(panel->Ui().toolButtonImage->isHidden()) << "no image from a file that is none";
    EXPECT_EQ(panel->GetParamStatisticForApply(EraseBackgroundToolsWidget::RemoveBackground)
                  .at(Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE),
              Statistics::VAL_COLOUR)
        << "the colour stands instead";
}

TEST_F(PanelStateTest, TheStepThreeParametersDescribeTheBackgroundAndTheEdges)
{
    // The two dots are deliberate input: the library case expects the name "a", so the folder is
    // dropped and the name is cut at the first dot and not at the last, which would give "a.b".
    const QString library = WritePicture("a.b.jpg");
    struct Case
    {
        const char* what;
        Proc::Color color;
        QString file;
        int imageType;
        bool imageMode;
        // Holds only what depends on the background. The edge parameters are the same in every
        // case and are added in the loop.
        DovizIded::ParamListString background;
    };
    // Alpha decides the form of a colour. Zero is reported as transparent with no colour at all,
    // 255 gives six digits, and anything between puts the alpha in front: 128 is 0x80, so B38DF7
    // becomes 80B38DF7. The last two cases share one file: from the library its name is reported,
    // from the user's disk only the kind is.
    const std::vector<Case> cases = {
        {"transparent",
         Proc::Color(255, 255, 255, 0),
         QString(),
         0,
         false,
         {{Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE,
           Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_TRANSPARENT}}},
        {"white",
         Proc::Color(255, 255, 255, 255),
         QString(),
         0,
         false,
         {{Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE, Statistics::VAL_COLOUR},
          {Statistics::KEY_COLOUR, "FFFFFF"}}},
        {"grey",
         Proc::Color(0x92, 0x92, 0x92, 255),
         QString(),
         0,
         false,
         {{Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE, Statistics::VAL_COLOUR},
          {Statistics::KEY_COLOUR, "929292"}}},
        {"half see-through",
         Proc::Color(0xB3, 0x8D, 0xF7, 128),
         QString(),
         0,
         false,
         {{Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE, Statistics::VAL_COLOUR},
          {Statistics::KEY_COLOUR, "80B38DF7"}}},
        {"library",
         Proc::Color(255, 255, 255, 0),
         library,
         ImageLibraryWidget::Library,
         true,
         {{Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE,
           Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_LIBRARY_IMAGE},
          {Statistics::KEY_BACKGROUND_RM_LIBRARY_IMAGE, "a"}}},
        {"disk file",
         Proc::Color(255, 255, 255, 0),
         library,
         ImageLibraryWidget::File,
         true,
         {{Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE,
           Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_USER_IMAGE}}},
    };
    // One panel serves all cases, so each project read has to replace the former choice
    // completely. A colour or image left over from one case would show up in the next.
    auto panel = NewPanel();
    panel->Ui().smoothSlider->SetValue(4);
    panel->Ui().morphSlider->SetValue(-2);
    panel->Ui().adaptSlider->SetValue(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadProject(*panel, c.color, c.file, c.imageType, c.imageMode);
        // The map is compared as a whole, so a parameter too many fails just like a missing one.
        // The slider values appear as decimal text with their sign, and an adaptation of 0 counts
        // as no change.
        DovizIded::ParamListString expected = c.background;
        expected[Statistics::KEY_BACKGROUND_RM_BLUR_EDGES] = "4";
        expected[Statistics::KEY_BACKGROUND_RM_SHIFT_EDGES] = "-2";
        expected[Statistics::KEY_BACKGROUND_RM_ADJUST_COLOURS_CHANGE] = Statistics::VAL_NO;
        EXPECT_EQ(panel->GetParamStatisticForApply(EraseBackgroundToolsWidget::RemoveBackground), expected);
    }
    panel->Ui().adaptSlider->SetValue(20);
    EXPECT_EQ(panel->GetParamStatisticForApply(EraseBackgroundToolsWidget::RemoveBackground)
                  .at(Statistics::KEY_BACKGROUND_RM_ADJUST_COLOURS_CHANGE),
              Statistics::VAL_YES);

    // Step 1 tells whether the contour smoothing left 1; step 2 has no parameters.
    for (const auto& [smoothing, changed] :
         std::vector<std::pair<int, std::string>>{{1, Statistics::VAL_NO}, {3, Statistics::VAL_YES}}) {
        // 1 is also the first-start value of this slider, so it is reported as unchanged and 3 as
        // changed.
        panel->Ui().smoothContourSlider->SetValue(smoothing);
        EXPECT_EQ(
            panel->GetParamStatisticForApply(EraseBackgroundToolsWidget::Select),
            (DovizIded::ParamListString{{Statistics::KEY_BACKGROUND_RM_SMOOTH_CONTOURS_CHANGE, changed}}));
    }
    EXPECT_TRUE(panel->GetParamStatisticForApply(EraseBackgroundToolsWidget::AdjustEdges).empty());
}

TEST_F(PanelStateTest, EventsTakeTheirRoads)
{
    RecordingStatistics other;
    // Two documents share one recorder and the third has its own, which makes two handlers for
    // three documents.
    StatisticsDocument first(Grey(), &statistics);
    StatisticsDocument second(Grey(), &statistics);
    StatisticsDocument third(Grey(), &other);
    auto panel = NewPanel();
    panel->show();

    // The reset reaches each handler once, also when two documents brought the same one.
    panel->SetWorkspaceController(first.controller);
    panel->SetWorkspaceController(second.controller);
    // From here on the third document is the current one, yet the reset must still reach the
    // recorder of the first two. The panel therefore has to remember earlier handlers, and
    // remember each of them once.
    panel->SetWorkspaceController(third.controller);
    // Pages count from 0 and the reported step from 1, so page 2 is expected as step "3".
    panel->Ui().stackedWidget->setCurrentIndex(2);
    panel->SendResetStatistics();
    const std::string reset = Statistics::NAME_BACKGROUND_RM + Statistics::SUFFIX_RESETED;
    for (const RecordingStatistics* handler : {&statistics, &other}) {
        const auto calls = handler->Named(reset);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].once);
        EXPECT_EQ(calls[0].parameters,
                  (DovizIded::ParamListString{{Statistics::KEY_BACKGROUND_RM_STEP_NUMBER, "3"}}));
    }

    // Step events go through the once-only road, so a handler that drops repeats reports them once.
    panel->Ui().stackedWidget->setCurrentIndex(1);
    panel->Ui().removeBackgroundBtn->click();
    // Goes back to the second page, so that both clicks are made from the same step.
    panel->Ui().stackedWidget->setCurrentIndex(1);
    panel->Ui().removeBackgroundBtn->click();
    const auto step2 = other.Named(Statistics::NAME_BACKGROUND_RM_STEP2 + Statistics::SUFFIX_APPLIED);
    // The recorder keeps repeats, so both clicks are seen. The panel does not filter them itself;
    // it only sends them marked as once, and dropping the second is left to the handler.
    ASSERT_EQ(step2.size(), 2u);
    EXPECT_TRUE(step2[0].once && step2[1].once);
    EXPECT_TRUE(step2[0].parameters.empty());

    // A random library image goes to the tracker engine.
    ImageLibraryWidget* library = panel->Ui().toolButtonImageSelect->ImageLibrary();
    ASSERT_NE(library, nullptr);
    // Emitted by hand, without a ready image or a real pick, so this covers just the path from the
    // library's signal to the document's handler.
    emit library->randomImageClicked();
    const auto random = other.Named(Statistics::RANDOM_SELECTION_CLICK);
    ASSERT_EQ(random.size(), 1u);
    EXPECT_EQ(random[0].parameters.at(Statistics::KEY_TAB_NAME), "BACKGROUND_RM");
}

TEST_F(PanelStateTest, TheTipsFollowThePageAndTheTab)
{
    auto panel = NewPanel();
    panel->show();
    Ui_EraseBackgroundToolsWidget& ui = panel->Ui();
    EraseBackgroundToolsWidget::TooltipController& tips = panel->Tips();
    // A tip counts as active when it has an anchor and that anchor is enabled; entries without one
    // are passed over. The keys are page and tab, so "0_1" is the first page with the second tab,
    // and "auto" stands beside them.
    const auto enabledAnchors = [&tips] {
        std::vector<std::string> enabled;
        for (const auto& entry : tips.GetTooltips())
            if (entry.second.anchor && entry.second.anchor->isEnabled())
                enabled.push_back(entry.first);
        return enabled;
    };

    // Page 0, Brush tab.
    EXPECT_EQ(enabledAnchors(), (std::vector<std::string>{"0_0", "auto"}));
    EXPECT_TRUE(ui.helpButton->isVisible());
    EXPECT_EQ(panel->GetTooltipIndex(), "0_0");
    EXPECT_EQ(panel->GetDescription(), QStringLiteral("How to use the brush:"));
    // The Lasso tab re-binds the help button.
    ui.selectionTabWidget->setCurrentIndex(1);
    EXPECT_EQ(enabledAnchors(), (std::vector<std::string>{"0_1", "auto"}));
    // The key is part of the settings name, so the two tabs of the first page get different names.
    EXPECT_EQ(panel->GetSettingsName(), panel->className(panel.get()) + "0_1");
    EXPECT_EQ(panel->GetAnimationPath(),
              QStringLiteral(":/TirvaneBackgroundRemove/ToolTip/BackgroundRemoveToolTip_0_1_mac.gif"));
    // Page 1: the edge tip, help button hidden.
    ui.stackedWidget->setCurrentIndex(1);
    // The second tab is still selected at this point, yet the key is "1_0" and not "1_1": the tab
    // counts only on the first page. The "auto" anchor is switched off together with that page.
    EXPECT_EQ(enabledAnchors(), (std::vector<std::string>{"1_0"}));
    EXPECT_FALSE(ui.helpButton->isVisible());
    EXPECT_EQ(panel->GetDescription(), QStringLiteral("How to use the edges refine:"));
    ui.stackedWidget->setCurrentIndex(2);
    EXPECT_EQ(enabledAnchors(), (std::vector<std::string>{"2_0"}));
    EXPECT_TRUE(ui.helpButton->isVisible());

    for (const auto& entry : tips.GetTooltips()) {
        ASSERT_TRUE(entry.second.popup) << entry.first;
        EXPECT_EQ(entry.second.popup->offset, QPoint(10, 10)) << entry.first;
    }
    EXPECT_EQ(tips.GetTooltips().at("auto").provider->GetSettingsName(), "QObject");
    // A provider built on a null pointer still answers, and with the same settings name as the one
    // behind the "auto" tip.
    EXPECT_EQ(CustomToolTipProvider(nullptr).GetSettingsName(), "QObject");
    EXPECT_EQ(CustomToolTipProvider(nullptr).GetDescription(), QStringLiteral("Click \"Next step"));
    auto* nextStep = ui.adjustEdgesBtn->findChild<InfoTipWidget*>(QStringLiteral("nextStepInfoTipWidget"));
    ASSERT_NE(nextStep, nullptr);
    EXPECT_EQ(nextStep->offset, QPoint(37, 45));
    // Called without a panel. The page and tab key is turned into the step's hint name with the
    // tool's name behind it, and a key that is not known gives an empty string.
    EXPECT_EQ(EraseBackgroundToolsWidget::GetStatisticID("0_1"),
              Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP1 + "_" + Statistics::VAL_TOOL_NAME_LASSO);
    EXPECT_EQ(EraseBackgroundToolsWidget::GetStatisticID("x"), "");
}

// Every tip's animation is a resource of the tool that plays as a movie: the four step tips on their page
// and tab, and the AutoSegmentation tip.
// The automatic selection's button turns while its model is fetched.
TEST_F(PanelStateTest, TheAutomaticSelectionButtonHasItsFetchingAnimation)
{
    auto panel = NewPanel();
    auto* button = panel->findChild<DownloadableResourceButton*>();
    ASSERT_TRUE(button);
    auto* label = button->findChild<QLabel*>(QStringLiteral("movieLabel"));
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->movie());
    // The name ties the label to this resource. The validity check below is what shows that the
    // file is really built in and can be decoded.
    EXPECT_EQ(label->movie()->fileName(),
              QStringLiteral(
                  ":/TirvaneBackgroundRemove/Background/autoSegmentation/autoSegmentationGif/download.gif"));
    EXPECT_TRUE(label->movie()->isValid());
    EXPECT_GT(label->movie()->frameCount(), 1);
}

TEST_F(PanelStateTest, EveryTipHasAnAnimationThatPlays)
{
    auto panel = NewPanel();
    Ui_EraseBackgroundToolsWidget& ui = panel->Ui();
    std::vector<QString> paths;
    // The tab matters only on page 0, so pages 1 and 2 are visited once each, with the first tab.
    for (const auto& [page, tab] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {2, 0}}) {
        ui.stackedWidget->setCurrentIndex(page);
        ui.selectionTabWidget->setCurrentIndex(tab);
        paths.push_back(panel->GetAnimationPath());
    }
    // The fifth path comes from the provider of the "auto" tip, because GetAnimationPath of the
    // panel answers only for the current page and tab.
    paths.push_back(panel->Tips().GetTooltips().at("auto").provider->GetAnimationPath());
    ASSERT_EQ(paths.size(), 5u);
    // Index 3 belongs to the pair {2, 0}, the last one visited in the loop.
    EXPECT_EQ(paths[3],
              QStringLiteral(":/TirvaneBackgroundRemove/ToolTip/BackgroundRemoveToolTip_2_0_mac.gif"));

    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFile::exists(path));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("gif"));
        QMovie movie(path);
        ASSERT_TRUE(movie.isValid());
        EXPECT_GE(movie.frameCount(), 4);
        // Every frame decodes at the animation's size and the frames differ: it moves.
        QImage first;
        bool moves = false;
        // Jumps from frame to frame instead of starting the movie, so no timer or event loop is
        // needed and each frame is looked at.
        for (int frame = 0; frame < movie.frameCount(); ++frame) {
            ASSERT_TRUE(movie.jumpToFrame(frame)) << frame;
            const QImage image = movie.currentImage();
            ASSERT_FALSE(image.isNull()) << frame;
            EXPECT_EQ(image.size(), QSize(320, 160)) << frame;
            // The first frame is the reference. One later frame that differs is enough, since
            // moves stays true once it is set.
            if (frame == 0)
                first = image;
            else
                moves = moves || image != first;
        }
        EXPECT_TRUE(moves);
    }
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
