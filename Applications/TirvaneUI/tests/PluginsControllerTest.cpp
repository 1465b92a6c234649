/*
 * Checks which tool plug-ins PluginsController loads and in what order it offers their panels and
 * buttons, using registrators that write each offer to a log. Tools are loaded when a controller
 * is constructed, or ahead of it through static functions, and are offered later by
 * RegisterPluginsGUI. The plug-in folder and the disabled set belong to one shared loader, so a
 * test has to set them before it makes the controller they are meant for. The fixture sets up the
 * fixture tools before each test and resets them afterwards.
 */
#include "BrokenToolFolder.h"
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/Plugins/IPluginButtonRegistrator.h>
#include <TirvaneUI/Plugins/ITabPanelRegistrator.h>
#include <TirvaneUI/Plugins/PluginsController.h>

#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>
#include <TirvaneUtil/Utils/ToolTipManager.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsView>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Shows no tips.
class SilentTips : public IToolTip
{
public:
    void showToolTip(IToolTipProvider*) override {}
    void setEnabled(bool) override {}
    // Answers true whatever setEnabled was given.
    bool isEnabled() const override { return true; }
};

// Records what the controller offers, panels and buttons in one list.
class RecordingRegistrators : public ITabPanelRegistrator, public IPluginButtonRegistrator
{
public:
    void RegisterRudidPluginItem(const RudidPluginItem& item) override
    {
        log.push_back("panel " + item.name.toStdString());
    }
    void RegisterDefaultTabPanel(DovizIded::IToolsId::Value) override { log.push_back("default panel"); }
    void RegisterPluginButton(const QString& name, DovizIded::IToolsId::Value toolId,
                              HorizontalAlignment alignment) override
    {
        // The tool id and the alignment are written as numbers: tool 4 with alignment 0 gives
        // "button crop 4 0".
        log.push_back("button " + name.toStdString() + " " + std::to_string(toolId) + " " +
                      std::to_string(alignment));
    }
    void RegisterDefaultPluginButton(DovizIded::IToolsId::Value) override { log.push_back("default button"); }

    // A single list for both interfaces keeps the order between panels and buttons, which two
    // lists would lose.
    std::vector<std::string> log;
};

class PluginsControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application name is global to the process and one test changes it, so it is saved
        // here and put back in TearDown.
        m_applicationName = QCoreApplication::applicationName();
        Testing::UseFixtureTools();
    }
    void TearDown() override
    {
        Testing::ResetFixtureTools();
        QCoreApplication::setApplicationName(m_applicationName);
    }

    // Controllers receive the view and the tips by reference. They are locals of the test body, so
    // they are gone before these members are destroyed.
    QGraphicsView m_view;
    SilentTips m_tips;
    QString m_applicationName;
};

TEST_F(PluginsControllerTest, AllToolsAreOfferedInTableOrderEachPanelBeforeItsButton)
{
    PluginsController controller(m_view, m_tips);
    RecordingRegistrators registrators;
    controller.RegisterPluginsGUI(&registrators, &registrators);

    // Each entry is a tool's name and id in the order of the offers. The loop below turns "crop 4"
    // into "panel crop" and "button crop 4 0", so 14 tools give 28 log lines.
    const std::vector<std::string> tools = {
        "adjust 0", "retouch 22", "objectRemove 7", "crop 4",         "backgroundRemove 8",
        "text 9",   "border 24",  "denoise 10",     "autoRestorer 1", "copyPaste 5",
        "rotate 3", "effects 2",  "resize 6",       "collage 25"};
    std::vector<std::string> expected;
    for (const std::string& tool : tools) {
        expected.push_back("panel " + tool.substr(0, tool.find(' ')));
        expected.push_back("button " + tool + " 0");
    }
    EXPECT_EQ(registrators.log, expected);

    // The map is ordered by name, and a plug-in the table does not list is loaded but offered nothing.
    const std::vector<std::string> loaded = controller.GetLoadedPlugins();
    EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end()));
    // The 14 tools offered above and the one that is not listed.
    EXPECT_EQ(loaded.size(), 15u);
    EXPECT_TRUE(controller.PluginIsLoaded("TirvaneNotListed"));
    EXPECT_EQ(std::count(registrators.log.begin(), registrators.log.end(), "panel notListed"), 0);

    // The three switchboard interfaces point into one object.
    const auto registrator = controller.GetPaintToolsRegistrator().lock();
    const auto paintTool = controller.GetPaintTool().lock();
    ASSERT_TRUE(registrator && paintTool && controller.GetDrawingToolProvider().lock());
    // The pointers have different interface types, so both are cast to the concrete class before
    // their addresses are compared.
    EXPECT_EQ(dynamic_cast<PaintDrawingTools*>(registrator.get()),
              dynamic_cast<PaintDrawingTools*>(paintTool.get()));
}

TEST_F(PluginsControllerTest, AToolThatFailsToLoadStopsStartUnlessCustomisedADisabledOneIsLeftOut)
{
    Testing::BrokenCropFolder folder;
    Core::PluginLoader::Instance().SetPluginFolder(folder.Path());
    struct Case
    {
        const char* applicationName;
        bool cropDisabled;
        bool throws;
    };
    // The same broken crop tool is met three ways: it stops registration under the plain
    // application name, is passed over under the customised name, and is not attempted when
    // disabled.
    const Case cases[] = {
        {"Glimmora", false, true},
        {"Glimmora Custom Edition", false, false},
        {"Glimmora", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.applicationName) + (c.cropDisabled ? ", crop disabled" : ""));
        QCoreApplication::setApplicationName(QString::fromLatin1(c.applicationName));
        // Set in every pass, because the loader keeps its disabled set from one case to the next.
        Core::PluginLoader::Instance().SetDisabled(c.cropDisabled ? std::set<std::string>{"TirvaneCrop"}
                                                                  : std::set<std::string>{});
        // Construction succeeds in all three cases, even with the tool missing. The exception
        // comes from RegisterPluginsGUI.
        PluginsController controller(m_view, m_tips);
        EXPECT_FALSE(controller.PluginIsLoaded("TirvaneCrop"));
        EXPECT_TRUE(controller.PluginIsLoaded("TirvaneRotate"));
        RecordingRegistrators registrators;
        if (c.throws) {
            // Written out instead of using EXPECT_THROW because the message is checked too; rfind
            // with position 0 returns 0 only if the text begins with the given words.
            try {
                controller.RegisterPluginsGUI(&registrators, &registrators);
                ADD_FAILURE() << "no exception";
            } catch (const std::invalid_argument& error) {
                EXPECT_EQ(std::string(error.what()).rfind("Cannot load plugin \"TirvaneCrop\"", 0), 0u)
                    << error.what();
            }
            // The rows before the missing one stay registered, none after it.
            EXPECT_EQ(registrators.log.size(), 6u);
            EXPECT_EQ(registrators.log.back(), "button objectRemove 7 0");
        } else {
            EXPECT_NO_THROW(controller.RegisterPluginsGUI(&registrators, &registrators));
            // One tool of the 14 is left out: 13 * 2 = 26.
            EXPECT_EQ(registrators.log.size(), 26u);
            EXPECT_EQ(std::count(registrators.log.begin(), registrators.log.end(), "panel crop"), 0);
            EXPECT_EQ(registrators.log.back(), "button collage 25 0");
        }
    }
}

// Tools loaded ahead go to the next controller only, whether loaded at once or on a thread of their own
// begun before (a second begin while one is pending loads nothing more; an end with none is harmless).
TEST_F(PluginsControllerTest, ToolsLoadedAheadGoToTheNextControllerOnly)
{
    for (const bool onThread : {false, true}) {
        SCOPED_TRACE(onThread ? "begun on a thread" : "loaded at once");
        // The previous pass left the loader pointing at the folder with the broken crop tool, so
        // the full set is chosen again.
        Testing::UseFixtureTools();
        if (onThread) {
            PluginsController::EndLoadingToolLibraries();
            PluginsController::BeginLoadingToolLibraries();
            PluginsController::BeginLoadingToolLibraries();
        }
        // Has to come before the folder is switched, so that the tools kept for the next
        // controller include crop.
        PluginsController::LoadToolLibrariesAhead();
        // From here on a load misses the crop tool: only a controller that loads anew goes without it.
        Testing::BrokenCropFolder folder;
        Core::PluginLoader::Instance().SetPluginFolder(folder.Path());
        {
            // Takes the tools loaded ahead, which is why it has crop although the folder no longer
            // provides it. The block destroys this controller before the second one is made.
            PluginsController first(m_view, m_tips);
            EXPECT_TRUE(first.PluginIsLoaded("TirvaneCrop"));
            EXPECT_EQ(first.GetLoadedPlugins().size(), 15u);
        }
        PluginsController second(m_view, m_tips);
        // Crop missing proves that this controller loaded from the current folder; rotate present
        // proves that it did load.
        EXPECT_FALSE(second.PluginIsLoaded("TirvaneCrop"));
        EXPECT_TRUE(second.PluginIsLoaded("TirvaneRotate"));
    }
}

// A loading begun on its own thread and ended without a taker is dropped: the next controller loads anew.
TEST_F(PluginsControllerTest, ToolsLoadingEndedWithoutATakerAreDropped)
{
    PluginsController::BeginLoadingToolLibraries();
    PluginsController::EndLoadingToolLibraries();
    Testing::BrokenCropFolder folder;
    // The folder changes after the loading has ended. Had the ended loading been kept, the
    // controller below would still have crop.
    Core::PluginLoader::Instance().SetPluginFolder(folder.Path());
    PluginsController controller(m_view, m_tips);
    EXPECT_FALSE(controller.PluginIsLoaded("TirvaneCrop"));
    EXPECT_TRUE(controller.PluginIsLoaded("TirvaneRotate"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
