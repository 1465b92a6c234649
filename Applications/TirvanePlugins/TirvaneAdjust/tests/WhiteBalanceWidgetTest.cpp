// The white-balance panel: a picked colour is painted as one exact run of the white-balance package and
// reported once the step exists; a second pick paints anew; a change of paint mode closes an open
// pipette; a click on the pipette announces itself before any colour; failures end the run and reach the
// window over THROW, and without a document a pick does nothing. On a real document each pick is one
// step that undo takes back.
#include "AdjustStepTestSupport.h"
#include "BusProbe.h"

#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>
#include <TirvaneAdjust/UI/WhiteBalanceWidget.h>

#include <TirvaneUtil/UI/Controls/PreviewLabel.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/Pipette/EffectPipetteWidgetBase.h>
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>
#include <TirvaneUtil/UI/Pipette/PipetteWidget.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IRudidPlugin.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/Images/ImageUtils.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/WaitForCondition.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::DrawerConstants;
using DovizIded::IStatisticsEventHandler;

const std::string WHITE_BALANCE_APPLIED =
    IStatisticsEventHandler::NAME_WHITE_BALANCE + IStatisticsEventHandler::SUFFIX_APPLIED;

// The colour of the only white-balance record of a painted white-balance set.
Proc::Color PaintedColour(const DovizIded::EffectsSettings& settings)
{
    // A failed EXPECT does not leave the function. If a list is empty or a type is wrong, at() or
    // the reference cast below throws, and the test fails there.
    EXPECT_EQ(settings.GetPackage().GetName(),
              DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
    EXPECT_EQ(settings.GetEffects().size(), 1u);
    // Unwraps two levels: the package holds one mask blender, and the blender holds one
    // white-balance effect, whose colour is returned.
    const auto& blender = dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(
        settings.GetEffects().at(0)->GetEffectSettingsRef());
    EXPECT_TRUE(blender.UseSelection);
    EXPECT_TRUE(blender.WholeImageWithoutSelection);
    EXPECT_EQ(blender.Effects.size(), 1u);
    return dynamic_cast<const Proc::SettingsEffectWhiteBalance&>(
               blender.Effects.at(0)->GetEffectSettingsRef())
        .Color;
}

// Joins the panel to a recording document and drawer, so a test can emit a pick and read the calls
// it caused.
class WhiteBalanceWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { m_panel.SetWorkspaceController(m_document); }

    PipetteButton& Pipette() { return *m_panel.findChild<PipetteButton*>(QStringLiteral("pipetteButton")); }
    // Goes through m_document each time, so it follows a test that puts a new document in its
    // place.
    StepDrawer& Drawer() { return *m_document->steps; }

    // Declared before the panel and so destroyed after it.
    std::shared_ptr<StepDocument> m_document = std::make_shared<StepDocument>();
    WhiteBalanceWidget m_panel;
    BusProbe m_bus;
};

TEST_F(WhiteBalanceWidgetTest, EachPickPaintsTheWhiteBalancePackageExactlyAndReportsItsStep)
{
    // The exact call order for one pick: a start, one effect, a stop.
    const std::vector<std::string> run = {"PaintStart(MAX,MAX)", "PaintEffect(true)",
                                          "PaintStop(MAX,MAX,false)"};
    const QColor picks[] = {QColor(250, 240, 230, 255), QColor(180, 170, 150, 255)};
    for (size_t pick = 0; pick < 2; ++pick) {
        SCOPED_TRACE(pick);
        // Only the calls are cleared between picks. The painted sets and the statistics add up,
        // which is why they are compared with pick + 1.
        Drawer().calls.clear();
        // The signal is emitted directly, so no pipette has to be open and no screen is read.
        emit Pipette().colorPicked(picks[pick]);
        EXPECT_EQ(Drawer().calls, run);
        // Stops the test before back() is called on an empty list.
        ASSERT_EQ(Drawer().painted.size(), pick + 1);
        const Proc::Color colour = PaintedColour(*Drawer().painted.back());
        EXPECT_EQ(colour, Proc::Color(picks[pick].red(), picks[pick].green(), picks[pick].blue(), 255));
        EXPECT_EQ(m_document->statistics.Count(WHITE_BALANCE_APPLIED), pick + 1);
    }
    EXPECT_TRUE(m_bus.thrown.empty());
}

// A grey pick (a neutral spot, or the panel under the pipette) balances nothing: no run, no step, unless
// the step shown is a white balance, which the pick replaces.
TEST_F(WhiteBalanceWidgetTest, AGreyPickPaintsOnlyWhereItReplacesAWhiteBalance)
{
    struct Case
    {
        const char* name;
        QColor pick;
        // Null leaves the new document's package as it is, for the photo as opened.
        const std::string* shownPackage;
        bool paints;
    };
    // Grey here means three equal channels, so white counts as grey as well, while (200, 190, 180)
    // does not, however pale it is. The two white rows differ only in the package shown, which
    // decides whether the pick paints.
    const Case cases[] = {
        {"grey over the photo as opened", QColor(128, 128, 128), nullptr, false},
        {"white over an adjustment", QColor(255, 255, 255),
         &DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, false},
        {"white over a white balance", QColor(255, 255, 255),
         &DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE, true},
        {"a colour over the photo as opened", QColor(200, 190, 180), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case starts the steps, calls and statistics at zero, so the
        // checks below expect 0 or 1 and not running totals. The panel has to be given it again.
        m_document = std::make_shared<StepDocument>();
        m_panel.SetWorkspaceController(m_document);
        if (c.shownPackage)
            Drawer().current.GetEffectsSettings().GetPackage().SetName(*c.shownPackage);
        emit Pipette().colorPicked(c.pick);
        EXPECT_EQ(Drawer().steps, c.paints ? 1u : 0u);
        // Holds both ways: a case that paints must have made calls, and one that does not must
        // have made none, not even a start.
        EXPECT_EQ(Drawer().calls.empty(), !c.paints);
        if (c.paints) {
            ASSERT_EQ(Drawer().painted.size(), 1u);
            EXPECT_EQ(PaintedColour(*Drawer().painted.back()),
                      Proc::Color(c.pick.red(), c.pick.green(), c.pick.blue(), 255));
        }
        EXPECT_EQ(m_document->statistics.Count(WHITE_BALANCE_APPLIED), c.paints ? 1u : 0u);
    }
    EXPECT_TRUE(m_bus.thrown.empty());
}

TEST_F(WhiteBalanceWidgetTest, AClickOnThePipetteAnnouncesItselfBeforeAnyColour)
{
    int clicks = 0;
    QObject::connect(&m_panel, &WhiteBalanceWidget::whiteBalanceClicked, [&clicks] { ++clicks; });
    Pipette().click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Drawer().calls.empty());
    // Ends what the click began without choosing a colour, so the test does not leave a pipette
    // open.
    Pipette().Discard();
}

TEST_F(WhiteBalanceWidgetTest, AChangeOfPaintModeClosesAnOpenPipetteWithoutPainting)
{
    // Describes one screen of 300 by 200 with the same grey everywhere and access already granted,
    // so the test depends neither on the real screen nor on a permission.
    PipetteScreenAccess access;
    access.screens = [] { return QList<QRect>{QRect(0, 0, 300, 200)}; };
    access.screenAt = [](const QPoint&) { return 0; };
    access.colorFromPixel = [](int, const QPoint&) { return QColor(200, 200, 200); };
    access.pixmapFromArea = [](int, const QPoint&, int width, int height) {
        QPixmap area(width, height);
        area.fill(Qt::gray);
        return area;
    };
    access.accessMissing = [] { return false; };
    access.requestAccess = [] {};
    Pipette().SetScreenAccess(access);
    // Puts the cursor on the described screen before the pipette opens.
    QCursor::setPos(QPoint(10, 10));
    Pipette().setChecked(true);
    // Proves that the pipette is open; otherwise the wait for empty screen views below would pass
    // at once.
    ASSERT_FALSE(Pipette().ScreenViews().empty());

    // A plain QObject plays the emitter of the mode change, because it already has a signal that
    // can be emitted by hand. The leading 2 in the signature is the mark that Qt's SIGNAL macro
    // puts before a signal.
    QObject mode;
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::DRAWING_TOOL_CHANGED, &mode,
                                            "2destroyed()", false);
    emit mode.destroyed();
    // Closing may finish only after events have run, so the check waits up to five seconds.
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([this] { return Pipette().ScreenViews().empty(); }, 5000));
    EXPECT_TRUE(Drawer().calls.empty());
    // Has to happen before mode goes out of scope: its destructor emits destroyed() again, which
    // would otherwise announce a second mode change.
    Util::ObjectsConnector::unregisterEmitter(TirvaneInt::IObjectsConnectorID::DRAWING_TOOL_CHANGED, &mode,
                                              "2destroyed()");
}

TEST_F(WhiteBalanceWidgetTest, FailuresEndTheRunAndReachTheWindowWithoutStatistics)
{
    struct Case
    {
        const char* name;
        // Brings about the failure, by taking the document from the panel or by telling the drawer
        // what to fail on.
        std::function<void(WhiteBalanceWidget&, StepDrawer&)> prepare;
        std::vector<std::string> calls;
        size_t thrown;
    };
    // The call lists show how far a run gets. A failed effect is followed by Cancel in place of
    // PaintStop, while a failed start has no Cancel, as no run was opened.
    const Case cases[] = {
        {"no document",
         [](WhiteBalanceWidget& panel, StepDrawer&) { panel.SetWorkspaceController({}); },
         {},
         0},
        {"paint fails",
         [](WhiteBalanceWidget&, StepDrawer& drawer) { drawer.throwOn = "PaintEffect"; },
         {"PaintStart(MAX,MAX)", "PaintEffect(true)", "Cancel"},
         1},
        {"start fails",
         [](WhiteBalanceWidget&, StepDrawer& drawer) { drawer.throwOn = "PaintStart"; },
         {"PaintStart(MAX,MAX)"},
         1},
        // The document reports the failed render itself; the panel only leaves the statistics out.
        {"final render fails",
         [](WhiteBalanceWidget&, StepDrawer& drawer) { drawer.renders = false; },
         {"PaintStart(MAX,MAX)", "PaintEffect(true)", "PaintStop(MAX,MAX,false)"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the panel gets the new document and the thrown list is emptied before
        // prepare runs, because the first case takes the document away again.
        m_document = std::make_shared<StepDocument>();
        m_panel.SetWorkspaceController(m_document);
        m_bus.thrown.clear();
        c.prepare(m_panel, Drawer());
        // Not a grey, so this pick would paint if nothing failed.
        emit Pipette().colorPicked(QColor(240, 230, 220));
        // In the case without a document the drawer still belongs to the new StepDocument, which
        // the panel no longer holds, so an empty list shows that the panel let go of it.
        EXPECT_EQ(Drawer().calls, c.calls);
        EXPECT_EQ(m_bus.thrown.size(), c.thrown);
        EXPECT_EQ(m_document->statistics.Count(WHITE_BALANCE_APPLIED), 0u);
    }
}

TEST(WhiteBalanceWidgetFormTest, TextsAndTipFollowThePanel)
{
    WhiteBalanceWidget panel;
    // Compared letter for letter with what the panel returns, so the spelling here has to follow
    // the panel's.
    EXPECT_EQ(panel.GetSettingsName(), "WhilteBalanceToolTip");
    EXPECT_TRUE(
        panel.GetDescription().contains(QStringLiteral("<Caption>White balance<br/><br/></Caption>")));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("White balance"));
    ASSERT_NE(panel.InfoTip(), nullptr);
    EXPECT_EQ(panel.InfoTip()->offset, QPoint(24, 33));
    EXPECT_EQ(panel.InfoTip()->anchorSides, 5);
}

// In the adjust panel, a click on the pipette makes the white-balance package the current one and fills
// the active mode's painter anew with it, announced as a new package; a slider press goes back to the
// adjust package the same way.
TEST(WhiteBalanceInThePanelTest, APipetteClickChoosesTheWhiteBalancePackageForThePainter)
{
    const auto tool = std::make_shared<PaintToolProbe>();
    const auto document = std::make_shared<PanelDocument>();
    AdjustToolsWidget panel(tool);
    panel.show();
    panel.SetWorkspaceController(document);
    // Drops the refreshes caused by showing the panel and giving it a document, so the counts
    // below start with the click.
    tool->refreshes.clear();

    auto* pipette = panel.findChild<PipetteButton*>(QStringLiteral("pipetteButton"));
    ASSERT_NE(pipette, nullptr);
    pipette->click();
    pipette->Discard();
    EXPECT_EQ(panel.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
    ASSERT_EQ(tool->refreshes.size(), 1u);
    EXPECT_EQ(tool->refreshes[0]->GetPackageName(),
              DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
    // The reset flag goes with each change of package, here and on the way back to the adjust
    // package.
    EXPECT_TRUE(tool->refreshes[0]->GetResetBasicFrame());

    auto* brightness = panel.findChild<OneAdjustEffectSettingsWidget*>(QStringLiteral("brightnessWidget"));
    // The slider is pressed and let go without a value change. The press alone must bring one more
    // refresh, for a total of two.
    emit brightness->valueChangeStarted();
    emit brightness->valueChangeFinished();
    ASSERT_EQ(tool->refreshes.size(), 2u);
    EXPECT_EQ(tool->refreshes[1]->GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    EXPECT_TRUE(tool->refreshes[1]->GetResetBasicFrame());
}

// On a real document, inside the adjust panel as the editing window loads it.
class WhiteBalanceDocumentTest : public ::testing::Test
{
protected:
    // Builds from the bottom up: the document with its registry, the plug-in that registers there,
    // then the panel from the plug-in's first item. The panel has its document before it is shown
    // and told that the adjust tool is current.
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(640, 480);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        // The factory's result is owned by the test from here on. The static cast holds only while
        // the first item is the adjust tool.
        m_panel.reset(static_cast<AdjustToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
    }
    // Takes things down in reverse, so the panel goes while the plug-in that made it and the
    // document it works on still exist.
    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }

    PipetteButton& Pipette() const
    {
        return *m_panel->findChild<PipetteButton*>(QStringLiteral("pipetteButton"));
    }
    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    // Converts to one fixed format, so pictures taken at different steps can be compared with ==.
    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(m_document->Drawer()->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }
    DovizIded::EffectsSettings Current() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }
    // Emits a pick and waits up to 30 seconds for exactly one more step. A failed ASSERT leaves
    // only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Pick(const QColor& colour)
    {
        // Has to be read before the signal, as the step may already exist when emit returns.
        const unsigned steps = Steps();
        emit Pipette().colorPicked(colour);
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return Steps() == steps + 1; }, 30000));
        Settle();
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<AdjustToolsWidget> m_panel;
};

TEST_F(WhiteBalanceDocumentTest, EachPickIsOneStepOfTheWhiteBalancePackageThatUndoTakesBack)
{
    const QImage original = Picture();
    Pipette().click();
    EXPECT_EQ(m_panel->GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
    Pipette().Discard();

    // A grey pick on the photo as opened changes nothing and makes no step (nothing to undo or save).
    emit Pipette().colorPicked(QColor(128, 128, 128));
    // There is no new step to wait for, so the work is left to settle before the checks that
    // nothing changed.
    Settle();
    EXPECT_EQ(Steps(), 0u);
    EXPECT_EQ(Picture(), original);

    // The top-left quadrant is (200, 40, 40): taken as grey, it turns grey, and the others shift too.
    ASSERT_NO_FATAL_FAILURE(Pick(QColor(200, 40, 40)));
    EXPECT_EQ(PaintedColour(Current()), Proc::Color(200, 40, 40, 255));
    const QImage first = Picture();
    EXPECT_NE(first, original);
    // The pixel lies in the top-left quadrant, where red and green were 160 apart (200 against
    // 40); after the pick they must be less than 30 apart.
    const QRgb corrected = first.pixel(10, 10);
    EXPECT_LT(std::abs(qRed(corrected) - qGreen(corrected)), 30);
    EXPECT_EQ(m_document->statistics.Count(WHITE_BALANCE_APPLIED), 1u);

    // White is grey too, but the step shown is now a white balance, so this pick paints and
    // becomes the second step.
    ASSERT_NO_FATAL_FAILURE(Pick(QColor(255, 255, 255, 255)));
    EXPECT_EQ(PaintedColour(Current()), Proc::Color(255, 255, 255, 255));
    EXPECT_EQ(Current().GetPackage().GetName(),
              DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);

    // Each undo is checked by count and picture together: from two steps to one with the first
    // balance, then to none with the original photo.
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return Steps() == 1 && Picture() == first; }, 30000));
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_TRUE(
        Zelbor::Testing::WaitForCondition([&] { return Steps() == 0 && Picture() == original; }, 30000));
}

// Answers GET_WORKSPACE_CONTROLLER with the document it holds, as the editing window does.
class WhiteBalanceDocumentAnswerer : public QObject
{
    Q_OBJECT

public:
    WhiteBalanceDocumentAnswerer()
    {
        // The leading 1 is the mark of Qt's SLOT macro. The rest has to match the declaration of
        // OnGet, as the slot is found by this text at run time.
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::GET_WORKSPACE_CONTROLLER,
                                                 this, "1OnGet(std::weak_ptr<IWorkspaceController>&)");
    }

    // Held weakly, so the answerer does not keep the document alive.
    std::weak_ptr<IWorkspaceController> document;

public slots:
    // The answer goes back through the reference parameter, into the asker's own variable.
    void OnGet(std::weak_ptr<IWorkspaceController>& controller) { controller = document; }
};

// The white-balance pipette's panel previews the photo through the image effects' white balance: the
// quadrant whose colour is picked turns grey, the photo itself stays as it was.
TEST_F(WhiteBalanceDocumentTest, ThePipettePreviewShowsThePhotoBalancedOnThePickedColour)
{
    // Registered before the pipette panel is created, so a request for the document finds an
    // answer from the start.
    WhiteBalanceDocumentAnswerer answerer;
    answerer.document = m_document->document;
    PipetteWidgetInitializer initializer;
    initializer.type = 1;
    initializer.previewPolicy = DovizIded::PreviewPolicy(1, 0, Proc::Color(0, 0, 0, 255), true);
    std::unique_ptr<PipetteWidget> panel(CreatePipetteWidget(initializer));
    // Confirms that the initializer above led to the kind of panel that previews an effect.
    ASSERT_NE(dynamic_cast<EffectPipetteWidgetBase*>(panel.get()), nullptr);
    auto* label = panel->findChild<PreviewLabel*>(QStringLiteral("EffectPipetteWidgetBasePreviewLabel"));
    ASSERT_NE(label, nullptr);
    label->setFixedWidth(160);

    const QImage original = Picture();
    // Measures the distance from grey as the largest channel minus the smallest: 0 for a true
    // grey, 160 for (200, 40, 40). A smaller result is greyer.
    const auto grey = [](const QColor& colour) {
        return std::max({colour.red(), colour.green(), colour.blue()}) -
               std::min({colour.red(), colour.green(), colour.blue()});
    };
    panel->SetColor(QColor(200, 40, 40));
    const QImage preview = label->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(preview.isNull());
    // An eighth of the width and height lies well inside the top-left quadrant at any preview
    // size; in a 160 by 120 preview it is (20, 15).
    const QColor balanced = preview.pixelColor(preview.width() / 8, preview.height() / 8);
    EXPECT_LT(grey(balanced), 30) << balanced.name().toStdString();
    // The same quadrant of the photo is still far from grey, so the low value above comes from the
    // preview's balance and not from the picture.
    EXPECT_GT(grey(original.pixelColor(10, 10)), 100);
    EXPECT_EQ(Picture(), original);
    // A preview is not a step, so there is nothing to undo after it.
    EXPECT_EQ(Steps(), 0u);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor

#include "WhiteBalanceWidgetTest.moc"
