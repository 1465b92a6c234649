// The automatic adjustment: the neural adjuster's six values (from generated models) are painted as one
// step of the adjust package holding the vibrance, luma-balance, automatic colour-balance and
// colour-balance records, zeros included, clamped to the slider range, which the sliders then show; the
// statistics follow the step. The estimate and the render run off the interface thread: the call returns
// under the busy cursor and a second one meanwhile starts nothing. A failed estimate leaves the document
// alone, is logged and reaches the window as "NEUROADJUST_ERROR"; other failures reach it as plain throws,
// and nothing happens without a document.
#include "AdjustStepTestSupport.h"
#include "BusProbe.h"

#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/NeuralAutoAdjustment.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/Images/ImageUtils.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <PathHelper/ResourcePaths.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <Testing/LogCapture.h>
#include <Testing/TestModels.h>
#include <Testing/WaitForCondition.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::DrawerConstants;
using DovizIded::IStatisticsEventHandler;
using Values = NeuralAutoAdjustment::Values;

// The event both document fixtures count: one for each run that succeeds, none for a failed one.
const std::string AUTO_ADJUST_APPLIED =
    IStatisticsEventHandler::NAME_AI_MAGIC_ENHANCE + IStatisticsEventHandler::SUFFIX_APPLIED;

// A package holds one effect, the mask blender, and the adjustment records lie inside that. An
// empty package makes at() throw, another effect type makes the reference cast throw, so a wrong
// package fails the test at once. The settings must stay alive while the result is used.
const DovizIded::SettingsEffectMaskBlender& BlenderOf(const DovizIded::EffectsSettings& settings)
{
    return dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(
        settings.GetEffects().at(0)->GetEffectSettingsRef());
}

template <class Record>
const Record& RecordOf(const DovizIded::SettingsEffectMaskBlender& blender)
{
    // Searches by class id, so it does not depend on the order of the records. A missing one
    // throws with its id, which the test then shows as the failure.
    const DovizIded::IEffectSettings::ConstPtr found =
        DovizIded::IEffectSettings::Find(blender.Effects, Record::CLASS_ID);
    if (!found)
        throw std::logic_error("no record " + Record::CLASS_ID);
    return dynamic_cast<const Record&>(found->GetEffectSettingsRef());
}

// The six values as the package holds them, in the adjuster's order.
Values ValuesOf(const DovizIded::EffectsSettings& settings)
{
    // The order is brightness, contrast, vibrance strength, exposure, shadows, highlights. It
    // differs from the order of the records in the package, but is the same as in Sliders(), so
    // the two results can be compared directly.
    const DovizIded::SettingsEffectMaskBlender& blender = BlenderOf(settings);
    const auto& balance = RecordOf<Proc::SettingsEffectColorBalance>(blender);
    const auto& luma = RecordOf<Proc::SettingsEffectBalanceLuma>(blender);
    return {balance.GetBrightness(),
            balance.GetContrast(),
            RecordOf<Proc::SettingsEffectVibrance>(blender).GetStrength(),
            RecordOf<Proc::SettingsEffectColorBalanceAuto>(blender).GetExposure(),
            luma.GetShadows(),
            luma.GetHighlights()};
}

TEST(NeuralAutoAdjustmentPackageTest, HoldsTheFourRecordsWithTheValuesClampedToTheSliders)
{
    struct Case
    {
        Values estimated;
        Values painted;
    };
    // The last case goes past both ends and also sits on them: 101 and 250 become 100, -101 and
    // -250 become -100, while 100 and -100 stay.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {{30, -30, 40, 15, -50, 70}, {30, -30, 40, 15, -50, 70}},
        {{101, -101, 250, -250, 100, -100}, {100, -100, 100, -100, 100, -100}},
    };
    for (const Case& c : cases) {
        const DovizIded::EffectsSettings package = NeuralAutoAdjustment::Package(c.estimated);
        EXPECT_EQ(package.GetPackage().GetName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
        // Stops the test here on a wrong count, before BlenderOf() reaches for the first effect.
        ASSERT_EQ(package.GetEffects().size(), 1u);
        const DovizIded::SettingsEffectMaskBlender& blender = BlenderOf(package);
        EXPECT_TRUE(blender.UseSelection);
        EXPECT_TRUE(blender.WholeImageWithoutSelection);
        std::vector<std::string> classes;
        for (const auto& record : blender.Effects)
            classes.push_back(record->GetEffectSettingsRef().GetClassId());
        // Compares the sequence, not just the set, so a changed order of the records fails. The
        // all-zero case shows that a record is kept even when it changes nothing.
        EXPECT_EQ(classes, (std::vector<std::string>{Proc::SettingsEffectVibrance::CLASS_ID,
                                                     Proc::SettingsEffectBalanceLuma::CLASS_ID,
                                                     Proc::SettingsEffectColorBalanceAuto::CLASS_ID,
                                                     Proc::SettingsEffectColorBalance::CLASS_ID}));
        EXPECT_EQ(ValuesOf(package), c.painted);
    }
}

// The generated adjuster and quality models in the downloaded libraries of the running edition.
class AutoAdjustModelsTest : public ::testing::Test
{
protected:
    // Generating the models is done once for a suite. Each fixture derived from this class forms
    // its own suite, so each makes its own set and the pointer goes back to null in between.
    static void SetUpTestSuite()
    {
        s_models = new Zelbor::Testing::TestModels("Zelbor", "GlimmoraApp",
                                                   QStringLiteral(":/testmodels/make_wrapper_models.py"));
    }
    static void TearDownTestSuite()
    {
        delete s_models;
        s_models = nullptr;
    }
    void SetUp() override
    {
        // Skipping returns from this SetUp() alone. A derived SetUp() has to ask IsSkipped()
        // before it goes on.
        if (!s_models->Unavailable().empty())
            GTEST_SKIP() << s_models->Unavailable();
        // Done before each test, because a test may have put another adjuster in the same place.
        Install("quality", "ImageQualityAssessment");
        Install("adjust_zero", "DeepAdjuster256");
    }

    // Puts a generated model in the place of the catalogue's file, with a time of its own, so that no
    // cache takes it for the file it replaces.
    static void Install(const std::string& model, const std::string& catalogueName)
    {
        // The time is kept across calls and moves on by 1000 ms per install, so two installs
        // within one second still get different times, even on a file system that stores whole
        // seconds.
        static qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        const QString target = QString::fromStdString(s_models->Path(catalogueName));
        // QFile::copy() refuses to overwrite, so the old file has to go first. The result is not
        // checked since the file may not exist yet; a real problem shows in the copy.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(s_models->Path(model)), target));
        QFile file(target);
        // setFileTime() works only on an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        stamp += 1000;
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(stamp), QFileDevice::FileModificationTime);
    }

    static Zelbor::Testing::TestModels* s_models;
};

Zelbor::Testing::TestModels* AutoAdjustModelsTest::s_models = nullptr;

// Runs the adjustment through the real plugin panel on a real document, so the step, the picture,
// the sliders and the undo history can be checked together.
class AutoAdjustDocumentTest : public AutoAdjustModelsTest
{
protected:
    void SetUp() override
    {
        AutoAdjustModelsTest::SetUp();
        if (IsSkipped())
            return;
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(640, 480);
        // The document has to look for its models in the folder where Install() puts them;
        // otherwise the runs below would not use the generated ones.
        ASSERT_EQ(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries), s_models->Libraries());
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        // The factory hands over a new panel, which the fixture owns from here on.
        m_panel.reset(static_cast<AdjustToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
    }
    // The reverse of the setup: the panel uses the plugin that made it and the document, so it
    // goes first. After a skipped setup all three are empty and this does nothing.
    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }

    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    DovizIded::EffectsSettings Current() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }
    // Brought to one format, since images of different formats compare as unequal even when they
    // look the same.
    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(m_document->Drawer()->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }
    // Reads the sliders through the object names of their widgets, in the order of ValuesOf(). The
    // slider named for saturation shows the vibrance strength.
    Values Sliders() const
    {
        const auto value = [this](const char* name) {
            return m_panel->findChild<OneAdjustEffectSettingsWidget*>(QString::fromLatin1(name))->GetValue();
        };
        return {value("brightnessWidget"), value("contrastWidget"), value("saturationWidget"),
                value("exposureWidget"),   value("shadowsWidget"),  value("highlightsWidget")};
    }

    // False means that the work was still running after 30 seconds.
    bool WorkEnded() const
    {
        return Zelbor::Testing::WaitForCondition([this] { return !m_panel->GetWork().IsBusy(); }, 30000);
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<AdjustToolsWidget> m_panel;
    // Exists before SetUp() runs, so a failure thrown while the panel is being set up is recorded
    // too.
    BusProbe m_bus;
};

TEST_F(AutoAdjustDocumentTest, EachRunIsOneAdjustStepThatTheSlidersShowAndUndoAndRedoMove)
{
    struct Case
    {
        const char* model;
        Values values;
    };
    // The first and last model give the same amounts with opposite signs, the middle one gives
    // zeros. The zero run matters: it still has to add a step, count in the statistics and move
    // the sliders back from the values of the run before.
    const Case cases[] = {{"adjust_zero", {30, 30, 40, 15, 50, 70}},
                          {"adjust_half", {0, 0, 0, 0, 0, 0}},
                          {"adjust_one", {-30, -30, -40, -15, -50, -70}}};
    const QImage original = Picture();
    size_t runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Replaced between runs of the same panel; the new file time is what makes the next run
        // load the other model.
        Install(c.model, "DeepAdjuster256");
        const unsigned steps = Steps();
        m_panel->OnAutoAdjustButtonClicked();
        // The click returns while the work runs, under the busy cursor; a second meanwhile starts nothing.
        EXPECT_TRUE(m_panel->GetWork().IsBusy());
        EXPECT_TRUE(QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        // Had this click started a second run, the step count below would have grown by two.
        m_panel->OnAutoAdjustButtonClicked();
        ASSERT_TRUE(WorkEnded());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_EQ(Steps(), steps + 1);
        const DovizIded::EffectsSettings current = Current();
        EXPECT_EQ(current.GetPackage().GetName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
        ASSERT_EQ(current.GetEffects().size(), 1u);
        EXPECT_EQ(BlenderOf(current).Effects.size(), 4u);
        EXPECT_EQ(ValuesOf(current), c.values);
        // The sliders show the values once the work has ended.
        EXPECT_EQ(Sliders(), c.values);
        EXPECT_EQ(m_document->statistics.Count(AUTO_ADJUST_APPLIED), ++runs);
        // A run of zeros need not change the picture, so the picture is compared only for the
        // other two.
        if (c.values != Values{}) {
            EXPECT_NE(Picture(), original);
        }
    }
    EXPECT_TRUE(m_bus.thrown.empty());

    // One undo takes the last run back, one redo brings it again.
    const QImage last = Picture();
    // Three runs gave three steps, so the undo leaves two and the sliders fall back to the zeros
    // of the middle run. The redo returns to step three and the values of the last one.
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition(
        [&] {
            // Settles before each look, and the step count and the sliders must both be right in
            // the same look, so a slider that follows the step a little later is waited for.
            Settle();
            return Steps() == 2 && Sliders() == Values{};
        },
        30000));
    m_document->document->GetUndoEngine()->Redo();
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition(
        [&] {
            Settle();
            return Steps() == 3 && Sliders() == cases[2].values;
        },
        30000));
    // Redo has to give the same pixels, not merely the same settings.
    EXPECT_EQ(Picture(), last);
}

// Failures, on a document whose drawer the test prepares.
class AutoAdjustFailureTest : public AutoAdjustModelsTest
{
protected:
    void SetUp() override
    {
        AutoAdjustModelsTest::SetUp();
        if (IsSkipped())
            return;
        // A real document of the running edition gives the adjuster a picture to work on.
        m_edition = std::make_unique<Zelbor::Testing::ToolPanelDocument>(32, 24);
        // The panel is built directly over a tool probe, without the plugin, so each case can give
        // it a document with a drawer of its own.
        m_panel = std::make_unique<AdjustToolsWidget>(m_tool);
        QObject::connect(m_panel.get(), &AdjustToolsWidget::throwEvent,
                         [this](const DovizIded::ICoreEventHandler::ThrowEvent& event) {
                             // Keeps the names alone. A plain throw has an empty name, so it
                             // appears as one empty string, which differs from an empty list.
                             m_thrownNames.push_back(event.eventName);
                         });
    }

    // Declared before the panel and so destroyed after it.
    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_edition;
    std::shared_ptr<PaintToolProbe> m_tool = std::make_shared<PaintToolProbe>();
    std::unique_ptr<AdjustToolsWidget> m_panel;
    std::vector<std::string> m_thrownNames;
};

TEST_F(AutoAdjustFailureTest, AFailedEstimateLeavesTheDocumentAndOtherFailuresReachTheWindow)
{
    // The cases that should get past the estimate hand this frame to their drawer; the others make
    // the request for a frame throw.
    const SP<Proc::IDataVideo> frame = m_edition->Drawer()->GetCurrentFrame();
    struct Case
    {
        const char* name;
        std::function<void(StepDrawer&)> prepare;
        std::vector<std::string> calls;
        std::vector<std::string> thrown;
        // A line logged at error level holds it; empty: nothing asked.
        std::string logged;
        size_t statistics;
    };
    // The calls of a complete step, shared by the run that works and the one whose final render
    // fails.
    const std::vector<std::string> run = {"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                          "PaintStop(MAX,MAX,false)"};
    // The type of the exception decides the name: a Zelbor::Exception raised during the estimate
    // arrives as "NEUROADJUST_ERROR", a std::runtime_error at the same place without a name. In
    // both cases no paint call has been made yet. A failure while painting comes after the start,
    // so the open step is ended with Cancel instead of PaintStop.
    const Case cases[] = {
        {"estimate fails without a description",
         [](StepDrawer& d) { d.frameFailure = [] { BOOST_THROW_EXCEPTION(Zelbor::Exception()); }; },
         {},
         {"NEUROADJUST_ERROR"},
         "Unknown error",
         0},
        {"estimate fails with a description",
         [](StepDrawer& d) {
             d.frameFailure = [] { BOOST_THROW_EXCEPTION(Zelbor::Exception("models gone")); };
         },
         {},
         {"NEUROADJUST_ERROR"},
         "models gone",
         0},
        {"another failure",
         [](StepDrawer& d) { d.frameFailure = [] { throw std::runtime_error("broken"); }; },
         {},
         {""},
         "broken",
         0},
        {"paint fails",
         [&frame](StepDrawer& d) {
             d.frame = frame;
             d.throwOn = "PaintEffect";
         },
         {"PaintStart(MAX,MAX)", "PaintEffect(false)", "Cancel"},
         {""},
         "",
         0},
        {"final render fails",
         [&frame](StepDrawer& d) {
             d.frame = frame;
             // The render failure is told by the drawer's result and not by an exception: the
             // calls are complete and nothing is thrown, yet the run is not counted as applied.
             d.renders = false;
         },
         run,
         {},
         "",
         0},
        {"it works", [&frame](StepDrawer& d) { d.frame = frame; }, run, {}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so its calls and statistics start empty, while the panel
        // is the same throughout and has to recover from each failure.
        const auto document = std::make_shared<StepDocument>();
        c.prepare(*document->steps);
        m_panel->SetWorkspaceController(document);
        m_thrownNames.clear();
        // Starts just before the click, so lines logged in earlier cases cannot satisfy the check
        // below.
        Zelbor::Testing::LogCapture log;
        m_panel->OnAutoAdjustButtonClicked();
        // Stops the test on a timeout, because the drawer's calls must not be read while a run is
        // still going on.
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return !m_panel->GetWork().IsBusy(); }, 30000));
        EXPECT_EQ(document->steps->calls, c.calls);
        EXPECT_EQ(m_thrownNames, c.thrown);
        EXPECT_EQ(document->statistics.Count(AUTO_ADJUST_APPLIED), c.statistics);
        if (!c.logged.empty()) {
            const std::vector<std::string> lines = log.Lines(google::GLOG_ERROR);
            // Any one error line containing the text is enough; its prefix and the other lines do
            // not matter.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const std::string& line) {
                return line.find(c.logged) != std::string::npos;
            }));
        }
    }

    // Without a document nothing is tried and nothing is reported.
    m_panel->SetWorkspaceController({});
    m_thrownNames.clear();
    // Checked straight after the call, with no wait, since without a document no work should have
    // been started.
    m_panel->OnAutoAdjustButtonClicked();
    EXPECT_TRUE(m_thrownNames.empty());
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
