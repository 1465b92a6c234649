// The rotate panel with the rotate plug-in's modes on real documents: quarter turns and flips as one step
// each, straightening by the slider (one stroke while it is held) and by a drawn line (folded to the
// nearest level), automatic levelling with generated models, and the panel without a document.
#include <TirvaneRotate/DrawingTool/DrawingToolRotate.h>
#include <TirvaneRotate/IObjectsConnectorID.h>
#include <TirvaneRotate/RudidPlugin.h>
#include <TirvaneRotate/UI/AngleSliderWidget.h>
#include <TirvaneRotate/UI/RotateToolsWidget.h>

#include <TirvaneUtil/UI/DropDownTip.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/RotateSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsEffectRotate.h>

#include <PathHelper/ResourcePaths.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/PanelDocumentSwitch.h>
#include <Testing/QuietPaintTool.h>
#include <Testing/TestModels.h>
#include <Testing/ToolPanelFixture.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// Records the errors sent on THROW.
class ThrowProbe : public QObject
{
    Q_OBJECT

public:
    ThrowProbe()
    {
        // The leading 1 is what Qt's SLOT() macro puts before a slot's signature. The text has to
        // match OnThrow with its type fully qualified, as the connection is looked up by name at
        // run time.
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::THROW, this,
                                                 "1OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)",
                                                 false);
    }
    // Names in the order they arrive; tests compare the whole list, so an unexpected second error
    // fails them too.
    std::vector<std::string> names;

public slots:
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event) { names.push_back(event.eventName); }
};

// The fixture supplies the document, the panel and the helpers Steps(), Current() and Find().
// Tests act through the panel's buttons, slider signals and slots, then compare the number of
// steps and the panel's angle before and after.
class RotateToolsWidgetTest
    : public Testing::ToolPanelFixture<RudidPlugin, RotateToolsWidget, DovizIded::IToolsId::Rotate>
{
protected:
    // Brings the document to the angle with a drawn line from level.
    void StraightenTo(double angle)
    {
        // OnRotateRequested takes a turn relative to the current angle, so the difference is
        // passed: from -2 to -3 the request is -1.
        m_panel->OnRotateRequested(angle - m_panel->GetCurrentAngle());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NEAR(m_panel->GetCurrentAngle(), angle, 1e-9);
    }
    QString Message() const
    {
        // The tip may not have been made yet or may be hidden; both read as no message.
        DropDownTip* tip = m_panel->GetMessageTip();
        if (!tip || !tip->isVisible())
            return QString();
        QStringList texts;
        // The tip's labels are joined with a bar, so callers search for a phrase with contains()
        // instead of comparing the whole text.
        for (QLabel* label : tip->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('|'));
    }
};

TEST_F(RotateToolsWidgetTest, TurnsAndFlipsAreOneStepEachWithTheirStatistics)
{
    Open(400, 300);
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::ROTATE);
    struct Case
    {
        const char* button;
        QSize size;
        std::string classId;
        std::string event;
    };
    // The cases run in order on one document, each starting from the last one's result: the right
    // turn makes 400 × 300 into 300 × 400, the left turn brings it back, and the flips keep the
    // size. Quarter turns are applied as a transpose effect but counted as a rotate event.
    const Case cases[] = {
        {"rotateRightButton",
         {300, 400},
         Proc::SettingsEffectTranspose::CLASS_ID,
         Statistics::NAME_EFFECT_ROTATE},
        {"rotateLeftButton",
         {400, 300},
         Proc::SettingsEffectTranspose::CLASS_ID,
         Statistics::NAME_EFFECT_ROTATE},
        {"verticalFlipButton", {400, 300}, Proc::SettingsEffectFlip::CLASS_ID, Statistics::NAME_EFFECT_FLIP},
        {"horizontalFlipButton",
         {400, 300},
         Proc::SettingsEffectFlip::CLASS_ID,
         Statistics::NAME_EFFECT_FLIP},
    };
    for (const Case& c : cases) {
        // Counted anew before each click, so a click that adds two steps or none is caught at its
        // own button.
        const unsigned steps = Steps();
        Find<QToolButton>(c.button)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(Steps(), steps + 1) << c.button;
        EXPECT_EQ(m_document->ImageSize(), c.size) << c.button;
        const DovizIded::EffectsSettings applied = Current();
        // Stops the test before the first effect is read from an empty list.
        ASSERT_EQ(applied.GetEffects().size(), 1u) << c.button;
        EXPECT_EQ(applied.GetEffects()[0]->GetClassId(), c.classId) << c.button;
        EXPECT_EQ(applied.GetStatisticSettings().GetName(), c.event) << c.button;
        EXPECT_EQ(
            applied.GetStatisticSettings().GetParams(),
            (DovizIded::ParamListString{{Statistics::KEY_LAUNCH_MODE, Statistics::VAL_LAUNCH_MODE_ROTATE}}));
        // Applying an effect must leave the rotate mode active, or the next button would start
        // from another mode.
        EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::ROTATE) << c.button;
    }
    // The vertical flip mirrors top to bottom, the horizontal flip left to right.
    const auto flipOf = [](const DovizIded::EffectsSettings& settings) {
        // The lambda returns by value, so the flip settings are copied before the temporary from
        // Current() goes away. Another effect type would make the reference cast throw.
        return dynamic_cast<const Proc::SettingsEffectFlip&>(
            settings.GetEffects()[0]->GetEffectSettingsRef());
    };
    // Current() holds the step of the last case, the horizontal flip.
    EXPECT_TRUE(flipOf(Current()).Horizontal);
    EXPECT_FALSE(flipOf(Current()).Vertical);
}

TEST_F(RotateToolsWidgetTest, HoldingTheSliderIsOneStrokeOnTheFineGrid)
{
    Open(400, 300);
    auto* slider = Find<AngleSliderWidget>("angleSlider");
    const unsigned steps = Steps();
    // Opens the stroke; from here until valueChangeFinished the slider counts as held.
    emit slider->valueChangeStarted();
    auto* grid =
        dynamic_cast<DrawingToolRotate*>(m_document->registry->GetDrawingToolForCurrentPaintMode(true).get());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsDense());
    // The values are absolute positions, not increments: the stroke ends at 3.0, not at their sum
    // of 6.5.
    for (double angle : {1.0, 2.5, 3.0})
        emit slider->angleChanging(angle);
    // The open stroke's painter edits the rotate package and is counted as a slider straightening.
    const auto levelTool = [this] {
        // Keeps the painter alive while the plain pointer below is in use.
        const SP<DovizIded::ISettingsPainter> held = m_document->Drawer()->GetSettingsPainter();
        const auto* painter =
            dynamic_cast<const DovizIded::SettingsPainterEffectsPackageOneInput*>(held.get());
        EXPECT_NE(painter, nullptr);
        // ASSERT macros need a function returning void, so a lambda that returns a string has to
        // leave by hand.
        if (!painter)
            return std::string();
        EXPECT_EQ(painter->GetPackageName(),
                  DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE);
        EXPECT_EQ(painter->GetCurrentToolID(), -1);
        EXPECT_EQ(painter->GetStatisticSettings().GetName(), Statistics::NAME_STRAIGHTEN);
        const auto& parameters = painter->GetStatisticSettings().GetParams();
        const auto found = parameters.find(Statistics::KEY_STRAIGHTEN_LEVEL_TOOL_APPLIED);
        // A missing key must not be dereferenced; it comes back as an empty string.
        return found == parameters.end() ? std::string() : found->second;
    };
    // Read while the stroke is still open: the slider marks the level tool as not applied.
    EXPECT_EQ(levelTool(), Statistics::VAL_NO);
    emit slider->valueChangeFinished();
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->IsDense());
    // Three angle changes make one step, which is added when the slider is released.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_NEAR(m_panel->GetCurrentAngle(), 3.0, 1e-9);
    const DovizIded::EffectsSettings applied = Current();
    ASSERT_EQ(applied.GetEffects().size(), 1u);
    // A reference into applied, which is a local copy and therefore outlives the checks below.
    const auto& rotate =
        dynamic_cast<const Proc::SettingsEffectRotate&>(applied.GetEffects()[0]->GetEffectSettingsRef());
    EXPECT_EQ(rotate.Method, 2);
    EXPECT_EQ(rotate.Border, 0);
    EXPECT_TRUE(rotate.AutoCrop);
    EXPECT_EQ(rotate.FillColor, Proc::Color(0, 0, 0, 255));
    // The finished step carries the same package name as the painter of the open stroke did.
    EXPECT_EQ(applied.GetPackage().GetName(),
              DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE);
    ASSERT_NE(m_panel->GetAngleTip(), nullptr);
    // The description shows one decimal and the degree sign, even for a whole number of degrees.
    EXPECT_TRUE(m_panel->GetDescription().contains(QString::fromUtf8("3.0\u00b0")));
}

TEST_F(RotateToolsWidgetTest, ADrawnLineIsFoldedToTheNearestLevel)
{
    Open(400, 400);
    struct Case
    {
        double start;
        double line;
        double result;
        bool applied;
    };
    // The line's angle is added to the start and reduced to within 45 degrees of a multiple of 90:
    // 2 + 359 = 361 gives 1, 92 gives 2, and 45.05 gives 45.05 - 90 = -44.95. A line at 180 is
    // already level, and 0.05 is too small to apply, so neither makes a step.
    const Case cases[] = {{2.0, 359.0, 1.0, true},
                          {0.0, 92.0, 2.0, true},
                          {0.0, 180.0, 0.0, false},
                          {0.0, 45.05, -44.95, true},
                          {0.0, 0.05, 0.0, false}};
    for (const Case& c : cases) {
        StraightenTo(c.start);
        // Read only after StraightenTo, because reaching the start angle may itself add a step.
        const unsigned steps = Steps();
        // Puts the panel in the state it has when a line is drawn; it must return to the rotate
        // mode by itself, even when the line changes nothing.
        m_document->registry->ActivateMode(PaintTools::ALIGNMENT_HORIZON);
        m_panel->OnRotateRequested(c.line);
        QCoreApplication::processEvents();
        EXPECT_NEAR(m_panel->GetCurrentAngle(), c.result, 1e-9) << c.start << " + " << c.line;
        EXPECT_EQ(Steps(), steps + (c.applied ? 1u : 0u)) << c.start << " + " << c.line;
        EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::ROTATE);
        // A drawn line is never told it hit the level.
        EXPECT_EQ(Message(), QString());
    }
}

TEST_F(RotateToolsWidgetTest, ALargePhotoTurnsInOneStepAndALineStraightensItInOneMore)
{
    Open(4000, 3000);
    const unsigned steps = Steps();
    Find<QToolButton>("rotateRightButton")->click();
    QCoreApplication::processEvents();
    // The quarter turn swaps the sides and leaves the slider's angle alone, so the line below
    // starts from 0.
    EXPECT_EQ(m_document->ImageSize(), QSize(3000, 4000));
    EXPECT_EQ(Steps(), steps + 1);
    m_panel->OnRotateRequested(2.0);
    QCoreApplication::processEvents();
    // The straightening is a step of its own and is not merged into the quarter turn.
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_NEAR(m_panel->GetCurrentAngle(), 2.0, 1e-9);
    // Straightening by 2 degrees keeps the picture's size.
    EXPECT_EQ(m_document->ImageSize(), QSize(3000, 4000));
}

TEST(RotateToolsWidgetWithoutDocument, TheButtonsTheSliderAndTheRequestsDoNothing)
{
    // The panel receives only a weak pointer, so the test has to own the paint tool, and declares
    // it first so that it outlives the panel.
    const auto paintTool = std::make_shared<Testing::QuietPaintTool>();
    RotateToolsWidget panel{std::weak_ptr<IPaintTool>(paintTool)};
    panel.show();
    for (const char* name :
         {"rotateLeftButton", "rotateRightButton", "verticalFlipButton", "horizontalFlipButton"})
        panel.findChild<QToolButton*>(QString::fromLatin1(name))->click();
    auto* slider = panel.findChild<AngleSliderWidget*>(QStringLiteral("angleSlider"));
    // A complete stroke, start to finish, with no document to open it on.
    emit slider->valueChangeStarted();
    emit slider->angleChanging(4.0);
    emit slider->valueChangeFinished();
    panel.OnRotateRequested(3.0);
    panel.OnRotateRequested(0.05, true);
    panel.OnAutoAlignButtonClicked();
    // Neither the slider's 4.0 nor the requested 3.0 may be remembered as the panel's angle.
    EXPECT_EQ(panel.GetCurrentAngle(), 0.0);
    EXPECT_EQ(panel.GetMessageTip(), nullptr);
}

// The automatic levelling button names itself and tells what it does in words, not by its keys.
TEST_F(RotateToolsWidgetTest, TheAutomaticLevellingButtonSpeaksInWords)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/resources/locales/TirvaneRotate_en_US.qm")));
    // Installed before Open, so that the translation is in place when the button's set-up asks for
    // its texts.
    QApplication::installTranslator(&english);
    Open(200, 150);
    // The button's set-up runs from the event loop.
    QCoreApplication::processEvents();
    auto* button = Find<QToolButton>("autoAlignButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Auto leveling"));
    EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("Level the photo automatically")))
        << button->toolTip().toStdString();
    QApplication::removeTranslator(&english);
}

// A panel given another document no longer hears the first one's steps, nor any once it is gone.
TEST(RotateToolsWidgetDocuments, APanelHearsItsLastDocumentOnly)
{
    RudidPlugin::Create({}, {});
    Testing::ExpectThePanelHearsItsLastDocumentOnly<RotateToolsWidget>();
}

// The generated horizon detector and aligner in the downloaded libraries of the running edition.
class AutoLevellingTest : public RotateToolsWidgetTest
{
protected:
    // The models are made once and shared by the tests of the suite; each test then puts the ones
    // it needs in place with Install.
    static void SetUpTestSuite()
    {
        s_models = new Testing::TestModels("Zelbor", "GlimmoraApp",
                                           QStringLiteral(":/testmodels/make_wrapper_models.py"));
    }
    static void TearDownTestSuite()
    {
        delete s_models;
        s_models = nullptr;
    }
    void SetUp() override
    {
        // Unavailable() gives the reason when the models cannot be used. Skipping in SetUp also
        // keeps the test's body from running.
        if (!s_models->Unavailable().empty())
            GTEST_SKIP() << s_models->Unavailable();
        // A square photo: the aligner's tilt is its output's angle as it is.
        Open(400, 400);
        // Install changes files in this folder; if the application looked for its libraries
        // elsewhere, the tests would run against other models.
        ASSERT_EQ(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries), s_models->Libraries());
    }
    // Puts a generated model in the place of the catalogue's file (none: the file is gone), with a time of
    // its own, so that no cache takes it for the file it replaces.
    static void Install(const std::string& model, const std::string& catalogueName)
    {
        // Shared by all calls and moved on by a second each time, so two models installed in quick
        // succession still differ in their modification time.
        static qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        const QString target = QString::fromStdString(s_models->Path(catalogueName));
        // QFile::copy refuses to overwrite, so the old file goes first. A file that is already
        // gone is no error here.
        QFile::remove(target);
        if (model.empty())
            return;
        ASSERT_TRUE(QFile::copy(QString::fromStdString(s_models->Path(model)), target));
        QFile file(target);
        // Qt sets a file's time only while the file is open.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        stamp += 1000;
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(stamp), QFileDevice::FileModificationTime);
    }
    size_t Levellings(const std::string& found) const
    {
        size_t count = 0;
        for (const auto& event : m_document->statistics.events) {
            // An event counts only if its parameters are exactly this one pair; an event with
            // further parameters is not counted.
            count +=
                event.first == Statistics::NAME_AUTOSTRAIGHTEN + Statistics::SUFFIX_APPLIED &&
                event.second == DovizIded::ParamListString{{Statistics::KEY_HORIZON_LINE_DEFINED, found}};
        }
        return count;
    }

    static Testing::TestModels* s_models;
};

// Null until SetUpTestSuite fills it, and null again after the suite.
Testing::TestModels* AutoLevellingTest::s_models = nullptr;

TEST_F(AutoLevellingTest, TheAlignersTiltIsStraightenedFromTheCurrentAngle)
{
    // The detector stays the same for all cases; only the aligner is replaced in the loop.
    Install("horizon_yes", "DeepHorizonDetector");
    // The tilt is taken off the current angle: from 0 a tilt of 2 gives -2, from -3 it gives -5.
    // For the last case -40 - 6 = -46, and -46 + 90 = 44.
    struct Case
    {
        const char* tilt;
        double start;
        double result;
        bool applied;
    };
    // -40 and a tilt of 6 ask for -46, which the slider cannot show: it is read as the nearer level, 44.
    const Case cases[] = {{"tilt_2", 0.0, -2.0, true},
                          {"tilt_2", -3.0, -5.0, true},
                          {"tilt_0", 0.0, 0.0, false},
                          {"tilt_6", -40.0, 44.0, true}};
    for (const Case& c : cases) {
        Install(c.tilt, "DeepAligner");
        StraightenTo(c.start);
        // A tool change request takes the last message away.
        m_panel->OnRequestToolChange();
        // Both counts are taken after the start angle is set, so they measure the button alone.
        const unsigned steps = Steps();
        const size_t events = Levellings(Statistics::VAL_YES);
        m_panel->OnAutoAlignButtonClicked();
        QCoreApplication::processEvents();
        // The tolerance is wider than for drawn lines because the tilt comes out of a model.
        EXPECT_NEAR(m_panel->GetCurrentAngle(), c.result, 1e-3) << c.tilt << " from " << c.start;
        EXPECT_EQ(Steps(), steps + (c.applied ? 1u : 0u)) << c.tilt << " from " << c.start;
        // The levelling is counted whenever a horizon was found, even if the photo was level
        // already and no step was added.
        EXPECT_EQ(Levellings(Statistics::VAL_YES), events + 1);
        // The message appears exactly when nothing had to be turned.
        EXPECT_EQ(Message().contains(QStringLiteral("Ideal horizon!")), !c.applied) << c.tilt;
    }
}

TEST_F(AutoLevellingTest, WithoutAHorizonNothingTurnsAndTheAlignerIsNotRun)
{
    Install("horizon_no", "DeepHorizonDetector");
    // No aligner at all: running it would fail.
    Install("", "DeepAligner");
    // Has to exist before the click, since it hears only errors sent while it is registered.
    ThrowProbe errors;
    const unsigned steps = Steps();
    m_panel->OnAutoAlignButtonClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(Message().contains(QStringLiteral("No horizon found!")));
    EXPECT_EQ(Levellings(Statistics::VAL_NO), 1u);
    // With the aligner's file gone, an empty list shows that the run ended at the detector's
    // answer.
    EXPECT_TRUE(errors.names.empty());
}

TEST_F(AutoLevellingTest, AMissingModelIsReportedAndChangesNothing)
{
    // The detector has to find a horizon, or the run would end before it reached the missing
    // aligner.
    Install("horizon_yes", "DeepHorizonDetector");
    Install("", "DeepAligner");
    ThrowProbe errors;
    const unsigned steps = Steps();
    m_panel->OnAutoAlignButtonClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(Steps(), steps);
    // One failure is reported once, under this name.
    EXPECT_EQ(errors.names, std::vector<std::string>{"NEUROALIGN_ERROR"});
    EXPECT_EQ(m_panel->GetCurrentAngle(), 0.0);
}

}  // namespace
}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor

#include "RotateToolsWidgetTest.moc"
