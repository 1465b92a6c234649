// The adjust panel over a document that answers what a test sets: the package it chooses and when it
// refreshes the painters, Reset, the question before a selection is lost, the paint mode after a frame,
// the slider tip, and how the paint modes' brushes and painters are filled.
#include "AdjustPanelTestSupport.h"

#include <TirvaneAdjust/IObjectsConnectorID.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>

#include <TirvaneUtil/DrawingTools/IBasePaintBrushSettings.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/SelectionToolsWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <Testing/WaitForCondition.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <future>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::DrawerConstants;
using DovizIded::IStatisticsEventHandler;

// A current frame of the package, with the colour balance's brightness when given.
DovizIded::SettingsCore Frame(const std::string& package, int brightness = 0, int basicFrame = -1)
{
    // A brightness of 0 leaves the blender without an effect of its own, which is the unadjusted
    // frame that keeps Reset disabled. Any other value, such as 20, puts in a colour balance with
    // that brightness.
    DovizIded::SettingsEffectMaskBlender blender;
    if (brightness != 0) {
        Proc::SettingsEffectColorBalance balance;
        balance.Brightness = brightness;
        blender.SetEffectImpl(DovizIded::IEffectSettings::Ptr(new DovizIded::ColorBalanceSettings(balance)),
                              true);
    }
    DovizIded::EffectsSettings effects(
        DovizIded::IEffectSettings::ConstPtr(new DovizIded::EffectsPackageWithBrushSettings(blender)));
    // The package name decides whether the panel takes this frame's package. The index is the
    // frame Reset goes back to: Frame(package, 20, 3) points at frame 3, while the default -1
    // means there is no basic frame.
    effects.GetPackage().SetName(package);
    effects.GetPackage().SetIndex(basicFrame);
    DovizIded::SettingsCore core;
    core.SetEffectsSettings(effects);
    return core;
}

// A panel with its tool probe and its document, not yet joined. A test first sets what the drawer
// answers and then calls Open, so the panel meets those answers from the start. Left unopened, it
// stands for a panel without a document.
struct Panel
{
    // Pass false for a panel that stays hidden. Visibility matters because a hidden panel follows
    // frames but fills no painter.
    explicit Panel(bool shown = true)
    {
        if (shown)
            panel.show();
    }
    void Open() { panel.SetWorkspaceController(document); }
    // A frame event as the document sends it.
    void FrameEvent(int kind = 0)
    {
        // The event goes in through the handler interface. Settle runs before the return, so a
        // caller can check the panel on its next line. The default kind 0 is neither undo nor
        // redo, which the panel treats differently.
        DovizIded::IDrawerEventHandler::DrawerEventFrame event;
        event.line = -1;
        event.kind = kind;
        static_cast<DovizIded::IDrawerEventHandler&>(panel).HandleFrame(event);
        Settle();
    }
    OneAdjustEffectSettingsWidget& Slider(const char* name)
    {
        // The name must be the object name of a slider inside the panel, because the pointer
        // findChild returns is dereferenced directly.
        return *panel.findChild<OneAdjustEffectSettingsWidget*>(QString::fromLatin1(name));
    }
    SelectionToolsWidget& Selection()
    {
        return *panel.findChild<SelectionToolsWidget*>("selectionToolsWidget");
    }
    QToolButton& Reset() { return *panel.findChild<QToolButton*>("resetButton"); }

    std::shared_ptr<PaintToolProbe> tool = std::make_shared<PaintToolProbe>();
    std::shared_ptr<PanelDocument> document = std::make_shared<PanelDocument>();
    // Declared last because members are initialised in order and the panel's constructor takes the
    // tool. It is also destroyed first, while the tool and the document members still exist.
    AdjustToolsWidget panel{tool};
};

TEST(AdjustToolsWidgetTest, ASliderPressChoosesTheAdjustPackageAndRefreshesThePainterOnlyWhileShown)
{
    Panel t;
    t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
    t.Open();
    EXPECT_EQ(t.panel.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
    // Opening may already have filled painters, so the record is emptied and the counts below
    // start at zero.
    t.tool->refreshes.clear();

    // The slider's signals are emitted by hand in place of a mouse drag. Started stands for the
    // press and Finished for the release, and each press here is closed before the next begins.
    emit t.Slider("contrastWidget").valueChangeStarted();
    ASSERT_EQ(t.tool->refreshes.size(), 1u);
    EXPECT_EQ(t.tool->refreshes[0]->GetPackageName(),
              DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    // This press moves the panel from the white balance package to the adjust package, so the
    // refresh asks for a new basic frame. The hue press below finds the adjust package already
    // chosen and must keep the basic frame.
    EXPECT_TRUE(t.tool->refreshes[0]->GetResetBasicFrame());
    emit t.Slider("contrastWidget").valueChangeFinished();

    emit t.Slider("hueWidget").valueChangeStarted();
    ASSERT_EQ(t.tool->refreshes.size(), 2u);
    EXPECT_FALSE(t.tool->refreshes[1]->GetResetBasicFrame());
    emit t.Slider("hueWidget").valueChangeFinished();

    // Hidden: the frame's package is taken and a press takes the adjust package, with no painter filled.
    t.panel.hide();
    // The document still answers with the white balance frame, so the event takes the panel back
    // from adjust to white balance. That makes the following press a real change of package, and
    // the refresh count must nevertheless stay at 2.
    t.FrameEvent();
    EXPECT_EQ(t.panel.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
    emit t.Slider("hueWidget").valueChangeStarted();
    EXPECT_EQ(t.panel.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    EXPECT_EQ(t.tool->refreshes.size(), 2u);
    emit t.Slider("hueWidget").valueChangeFinished();

    // Another tool's package is not taken.
    t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
    // The panel stands at the adjust package from the last press. If it took every frame's
    // package, the name would now be the effects one.
    t.FrameEvent();
    EXPECT_EQ(t.panel.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
}

TEST(AdjustToolsWidgetTest, TheSlidersAndResetFollowTheFrame)
{
    Panel t;
    t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    t.Open();
    // This frame was made with brightness 0, so there is no adjustment to undo. The next frame
    // carries 20, which both enables the button and moves the slider.
    EXPECT_FALSE(t.Reset().isEnabled());
    EXPECT_EQ(t.Slider("brightnessWidget").GetValue(), 0);

    t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, 20);
    t.FrameEvent();
    EXPECT_TRUE(t.Reset().isEnabled());
    EXPECT_EQ(t.Slider("brightnessWidget").GetValue(), 20);

    // The document is closed: defaults.
    t.panel.OnResetToDisabled();
    EXPECT_EQ(t.Slider("brightnessWidget").GetValue(), 0);
}

// While another tool's work renders, the document answers only once it has ended: a frame event heard
// meanwhile (by the panel, shown or not) leaves the document unasked, and the panel follows the frame once
// the work has ended.
TEST(AdjustToolsWidgetTest, AFrameHeardDuringAnotherToolsWorkIsFollowedOnceItHasEnded)
{
    // Both visibilities are run because the panel has to put the frame off, and pick it up later,
    // whether or not it is on screen.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        Panel t(shown);
        t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
        t.Open();
        DocumentWork other;
        // The promise is declared after the work and so is destroyed before it. An abandoned
        // promise makes its future ready, so the waiting job is let go even if the test leaves
        // early.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // The job blocks until the promise is set, which keeps the work busy for as long as the
        // test wants. Run has to return meanwhile, and the job holds its own copy of the shared
        // future.
        other.Run([released] { released.wait(); });

        t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, 20);
        t.FrameEvent();
        // The drawer would already answer 20. A slider still at 0 shows that the event did not
        // lead to a read of the document.
        EXPECT_EQ(t.Slider("brightnessWidget").GetValue(), 0) << "the document was asked during the work";
        release.set_value();
        // Asserted, because the value below means nothing while the work still runs.
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return !other.IsBusy(); }, 20000));
        // No second frame event is sent. The 20 checked next has to come from the event heard
        // during the work, followed up after its end.
        Settle();
        EXPECT_EQ(t.Slider("brightnessWidget").GetValue(), 20);
    }
}

TEST(AdjustToolsWidgetTest, ResetReturnsToTheBasicFrameOfTheAdjustPackageOnly)
{
    struct Case
    {
        const char* name;
        std::string package;
        int basicFrame;
        bool resets;
    };
    // With 5 frames the valid indexes are 0 to 4. So 3 resets, -1 and 5 lie outside on either
    // side, and in the last row the index 3 is valid but the package is not the adjust one.
    const Case cases[] = {
        {"basic frame 3 of 5", DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, 3, true},
        {"no basic frame", DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, -1, false},
        {"basic frame past the frames", DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, 5, false},
        {"another package", DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE, 3, false},
    };
    const std::string reset =
        IStatisticsEventHandler::NAME_EFFECT_ADJUST + IStatisticsEventHandler::SUFFIX_RESETED;
    for (const Case& c : cases) {
        Panel t;
        t.document->drawer->frames = 5;
        t.document->drawer->current = Frame(c.package, 20, c.basicFrame);
        t.Open();
        // The slot is called directly, so the button's enabled state has no part in the result.
        // What decides is the package and its index.
        t.panel.OnResetClicked();
        // An assertion, because the request is read from resets[0] further down. The statistics
        // event is checked beside it: it must be sent with a reset and stay away when nothing is
        // reset.
        ASSERT_EQ(t.document->undo->resets.size(), c.resets ? 1u : 0u) << c.name;
        EXPECT_EQ(t.document->statistics.Count(reset), c.resets ? 1u : 0u) << c.name;
        if (!c.resets)
            continue;
        const DovizIded::ResetPackageRequest& request = t.document->undo->resets[0];
        // The literal 3 holds because the first row is the one that gets this far. The reset must
        // drop the selection and be recorded as an undoable step.
        EXPECT_EQ(request.index, 3);
        EXPECT_FALSE(request.keepSelection);
        EXPECT_TRUE(request.asUndo);
        EXPECT_EQ(request.toolsId.GetCurrentToolID(), -1);
    }
}

TEST(AdjustToolsWidgetTest, WithoutADocumentNothingHappensAndOtherFailuresGoOutAsAThrow)
{
    Panel t;
    QSignalSpy throws(&t.panel, &AdjustToolsWidget::throwEvent);
    t.panel.OnResetClicked();
    t.FrameEvent();
    EXPECT_EQ(throws.count(), 0);

    t.Open();
    // Set after Open, so that opening succeeds and the failure meets the two calls below. Each of
    // them must report it once, which makes the count 2.
    t.document->drawer->throwOn = "GetSettingsCore";
    t.FrameEvent();
    t.panel.OnResetClicked();
    EXPECT_EQ(throws.count(), 2);
}

// Answers the next question box and keeps its title and text.
struct BoxAnswer
{
    // Has to be created before the call that opens the box, since that call does not return until
    // the box is closed. The timer fires inside the box's own event loop. The lambdas keep a plain
    // this, so the object must live until the box has been answered.
    explicit BoxAnswer(const QString& button)
    {
        QTimer::singleShot(0, [this, button] { Answer(button); });
    }
    void Answer(const QString& button)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer can fire before the box is up. It then tries again every 10 ms until a modal
        // message box is active.
        if (!box) {
            QTimer::singleShot(10, [this, button] { Answer(button); });
            return;
        }
        // Read before answering, because the answer closes the box.
        title = box->windowTitle();
        text = box->text();
        if (button == QLatin1String("Escape")) {
            // Escape is sent as a key press and not as a button click, to cover the way out that
            // names no button. The test expects it to count as a refusal, like Cancel.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            return;
        }
        for (QAbstractButton* candidate : box->buttons()) {
            // The label must match exactly, and hidden buttons are passed over.
            if (candidate->isVisible() && candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        ADD_FAILURE() << "No button " << button.toStdString();
        // Closing the box lets the blocked caller return, so a wrong label ends as a test failure
        // and not as a hang.
        box->reject();
    }
    QString title;
    QString text;
};

TEST(AdjustToolsWidgetTest, AToolChangeAsksBeforeTheAdjustSelectionIsLost)
{
    struct Case
    {
        const char* name;
        int reason;
        const char* answer;
        QString text;
        bool accepted;
    };
    // The reason picks the wording, 0 for leaving the tab and 2 for pasting an image. The answer
    // decides whether the change is accepted.
    const Case cases[] = {
        {"leave, continue", 0, "Continue", "Leaving the tab leads to loss of selection.", true},
        {"paste, cancel", 2, "Cancel", "Pasting the image leads to loss of selection.", false},
        {"leave, escape", 0, "Escape", "Leaving the tab leads to loss of selection.", false},
    };
    for (const Case& c : cases) {
        Panel t;
        t.document->drawer->marks = true;
        const SP<DovizIded::SettingsPainterOneInputEffectBrush> painter =
            DovizIded::SettingsPainterOneInputEffectBrush::Create();
        // The question needs both a selection, set by marks, and a last painter that belongs to
        // the adjust tool. The second half of the test changes the painter's tool and keeps the
        // marks.
        painter->SetCurrentTool(DovizIded::IToolsId::Adjust);
        t.document->drawer->record.painter = painter;
        t.Open();
        QSignalSpy cleared(&t.Selection(), &SelectionToolsWidget::clearSelection);
        RequestResponse response;
        response.reason = c.reason;
        // The answer is made ready first, because the next line blocks in the question box.
        BoxAnswer answer(QString::fromLatin1(c.answer));
        t.panel.OnRequestToolChange(response);
        EXPECT_EQ(answer.title, QStringLiteral("Attention")) << c.name;
        EXPECT_EQ(answer.text, c.text) << c.name;
        EXPECT_EQ(response.accepted, c.accepted) << c.name;
        // Accepting must also ask for the selection to be cleared, once. A refused change leaves
        // the selection alone.
        EXPECT_EQ(cleared.count(), c.accepted ? 1 : 0) << c.name;
    }

    // A selection of another tool, or none, lets the change pass unasked.
    Panel other;
    other.document->drawer->marks = true;
    const SP<DovizIded::SettingsPainterOneInputEffectBrush> painter =
        DovizIded::SettingsPainterOneInputEffectBrush::Create();
    painter->SetCurrentTool(DovizIded::IToolsId::Effects);
    other.document->drawer->record.painter = painter;
    other.Open();
    RequestResponse response;
    // No BoxAnswer stands ready here, so a question would keep this call from returning. Coming
    // back with the change accepted shows that nothing was asked.
    other.panel.OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);
}

TEST(AdjustToolsWidgetTest, AFrameReturnsToTheDefaultModeUnlessASelectionModeOtherThanTheEraserPaintedIt)
{
    struct Case
    {
        const char* name;
        std::string painter;
        int kind;
        bool marks;
        bool defaulted;
    };
    // The first row is the base: an eraser's plain frame with no selection left returns to the
    // default mode. Undo, redo or remaining marks each cancel that, and so does a brush as the
    // last painter. With no painter at all the panel does return.
    const Case cases[] = {
        {"eraser", PaintTools::ADJUST_SELECT_ERASE, 0, false, true},
        {"brush", PaintTools::ADJUST_SELECT_BRUSH, 0, false, false},
        {"no painter", std::string(), 0, false, true},
        {"eraser, undo", PaintTools::ADJUST_SELECT_ERASE, DovizIded::IDrawerEventHandler::FrameUndo, false,
         false},
        {"eraser, redo", PaintTools::ADJUST_SELECT_ERASE, DovizIded::IDrawerEventHandler::FrameRedo, false,
         false},
        {"eraser, marks", PaintTools::ADJUST_SELECT_ERASE, 0, true, false},
    };
    for (const Case& c : cases) {
        Panel t;
        t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, 10);
        if (!c.painter.empty()) {
            // The painter object is of the brush class in each row that has one. What differs is
            // its drawing tool name, and the panel must go by that name, not by the class.
            const SP<DovizIded::SettingsPainterOneInputEffectBrush> painter =
                DovizIded::SettingsPainterOneInputEffectBrush::Create();
            painter->SetDrawingToolName(c.painter);
            t.document->drawer->record.painter = painter;
        }
        t.document->drawer->marks = c.marks;
        t.Open();
        // Opening can activate a mode by itself, so the record is emptied and what follows belongs
        // to the event.
        t.tool->activations.clear();
        t.FrameEvent(c.kind);
        EXPECT_EQ(t.tool->activations, c.defaulted ? std::vector<std::string>{PaintTools::ADJUST_DEFAULT}
                                                   : std::vector<std::string>())
            << c.name;
    }
}

// The document reports its frames from its own threads: a selection tool chosen right after a step (the
// brush after Clear Selection) may hear of that step's frame only after the click. Such a frame leaves
// the choice be; a frame of a later step returns to the default mode as before.
TEST(AdjustToolsWidgetTest, ASelectionToolChosenAfterAStepStaysChosenOverThatStepsLateFrame)
{
    struct Case
    {
        const char* name;
        int kind;
        int stepsAfterTheChoice;
        bool defaulted;
    };
    // The step stands at 4 when the brush is chosen. The first two events arrive with it still at
    // 4, so they belong to the step before the choice. The third arrives with it at 5 and is a new
    // step.
    const Case cases[] = {
        {"the step's late frame", DovizIded::IDrawerEventHandler::FrameNewStep, 0, false},
        {"the step's late mask change", DovizIded::IDrawerEventHandler::FrameMaskChanged, 0, false},
        {"a later step's frame", DovizIded::IDrawerEventHandler::FrameNewStep, 1, true},
    };
    for (const Case& c : cases) {
        Panel t;
        // The cleared selection's step: an empty adjustment, painted by no selection tool.
        t.document->drawer->current = Frame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
        t.document->drawer->position = 4;
        t.Open();
        QAbstractButton* brush = t.Selection().GetSelectorButton(SelectionToolsWidget::Brush, true);
        ASSERT_NE(brush, nullptr);
        // Clicked while the position is 4. No painter is recorded, so without the choice a plain
        // frame would return to the default mode, as the "no painter" row of the test above shows.
        brush->click();
        // The click activates the brush mode itself, and that entry must not be counted as a
        // result of the event.
        t.tool->activations.clear();
        t.document->drawer->position += c.stepsAfterTheChoice;
        t.FrameEvent(c.kind);
        EXPECT_EQ(t.tool->activations, c.defaulted ? std::vector<std::string>{PaintTools::ADJUST_DEFAULT}
                                                   : std::vector<std::string>())
            << c.name;
        // Whatever the choice met, the next step's frame returns to the default mode.
        t.tool->activations.clear();
        // Moves to step 5 in the first two cases and to step 6 in the third. This guards against a
        // choice that, once protected, would hold off the default mode for good.
        ++t.document->drawer->position;
        t.FrameEvent();
        EXPECT_EQ(t.tool->activations, std::vector<std::string>{PaintTools::ADJUST_DEFAULT}) << c.name;
    }
}

TEST(AdjustToolsWidgetTest, ActivatingTheToolSelectsTheDefaultModeAndAsksForTheViewsFocus)
{
    Panel t;
    QSignalSpy focus(&t.panel, &AdjustToolsWidget::setWorkspaceFocus);
    // Another tool becoming current must neither activate an adjust mode nor take the focus. The
    // same call with the adjust tool does both, once.
    t.panel.OnCurrentToolsChanged(DovizIded::IToolsId::Effects);
    EXPECT_TRUE(t.tool->activations.empty());
    EXPECT_EQ(focus.count(), 0);
    t.panel.OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
    EXPECT_EQ(t.tool->activations, std::vector<std::string>{PaintTools::ADJUST_DEFAULT});
    ASSERT_EQ(focus.count(), 1);
    EXPECT_TRUE(focus[0][0].toBool());
}

TEST(AdjustToolsWidgetTest, TheSliderTipAsksForADoubleClickOnce)
{
    Panel t;
    EXPECT_EQ(t.panel.GetDescription(), QStringLiteral("Need double click"));
    EXPECT_EQ(t.panel.GetSettingsName(), "doubleClickInfoTip");
    // Looked up by type with no object name, so the first such tip inside the panel is the one
    // checked.
    auto* tip = t.panel.findChild<InfoTipWidgetOnceShow*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->closeTimeoutMs, 5000);
    EXPECT_EQ(tip->offset, QPoint(24, 24));
}

// Picking a selection tool shows its options inside the panel's width: the panel does not widen and push
// the photo aside.
TEST(AdjustToolsWidgetTest, PickingASelectionToolKeepsThePanelsWidth)
{
    Panel t;
    QApplication::processEvents();
    // The minimum width is measured, since that is what can force a surrounding layout to widen.
    // Pending events are handled first, so the layout has settled before this base value is taken.
    const int width = t.panel.minimumSizeHint().width();
    int picked = 0;
    for (const auto type :
         {SelectionToolsWidget::Brush, SelectionToolsWidget::Lasso, SelectionToolsWidget::Polygon,
          SelectionToolsWidget::Wand, SelectionToolsWidget::Rect, SelectionToolsWidget::Eraser}) {
        QAbstractButton* selector = t.Selection().GetSelectorButton(type);
        // A selector may have no button of this type, and such a type is skipped. The count after
        // the loop requires at least 4 picked tools, so the test cannot pass by skipping them all.
        if (!selector)
            continue;
        selector->click();
        QApplication::processEvents();
        ++picked;
        EXPECT_LE(t.panel.minimumSizeHint().width(), width) << type;
    }
    EXPECT_GE(picked, 4);
}

TEST(AdjustToolsWidgetTest, SelectionBrushesComeFromTheSelectorsSliders)
{
    Panel t;
    // The mode's callback returns an object the caller owns, hence the unique_ptr. The brush is
    // returned by value, as a copy made before that object is destroyed. Each call builds the
    // brush again and so sees the sliders as they stand then.
    const auto brush = [&t](const std::string& mode) {
        std::unique_ptr<IBasePaintBrushSettings> settings(t.tool->modes.at(mode).brush());
        return *settings->GetSettings();
    };
    // The selectors' sliders keep their values between runs: set them as the user would.
    SelectionToolsWidget& selection = t.Selection();
    selection.GetSlider(SelectionToolsWidget::Brush, QStringLiteral("sliderBrushSize"))->SetValue(50);
    selection.GetSlider(SelectionToolsWidget::Brush, QStringLiteral("sliderBrushSmooth"))->SetValue(50);
    selection.GetSlider(SelectionToolsWidget::Brush, QStringLiteral("sliderBrushOpacity"))->SetValue(100);
    const DovizIded::SettingsBrush first = brush(PaintTools::ADJUST_SELECT_BRUSH);
    EXPECT_EQ(first.GetSize(), 50u);
    EXPECT_EQ(first.GetSoftness(), 50);
    // The slider counts in percent and the brush up to 255, so 100 gives 255. For the 1 set below,
    // 255 / 100 is 2.55, and the expected 2 shows that the fraction is dropped and not rounded.
    EXPECT_EQ(first.GetOpacity(), 255);
    EXPECT_EQ(first.GetTargetIndex(), DovizIded::SettingsBrush().GetTargetIndex());
    t.Selection().GetSlider(SelectionToolsWidget::Brush, QStringLiteral("sliderBrushOpacity"))->SetValue(1);
    EXPECT_EQ(brush(PaintTools::ADJUST_SELECT_BRUSH).GetOpacity(), 2);
    // Size 0, which the core makes its smallest brush.
    DovizIded::SettingsBrush smallest;
    // The smallest size is taken from a brush that was itself given 0, so the test does not depend
    // on the number the core chooses.
    smallest.SetSize(0);
    for (const std::string& mode :
         {PaintTools::ADJUST_SELECT_LASSO, PaintTools::ADJUST_SELECT_POLYGON, PaintTools::ADJUST_SELECT_RECT})
        EXPECT_EQ(brush(mode).GetSize(), smallest.GetSize()) << mode;
    const DovizIded::SettingsBrush defaults;
    // The brush selector's sliders now stand at 50, 50 and 1. The default mode must ignore them
    // and give a brush with the core's own values.
    const DovizIded::SettingsBrush plain = brush(PaintTools::ADJUST_DEFAULT);
    EXPECT_EQ(plain.GetSize(), defaults.GetSize());
    EXPECT_EQ(plain.GetSoftness(), defaults.GetSoftness());
    EXPECT_EQ(plain.GetOpacity(), defaults.GetOpacity());
}

TEST(AdjustToolsWidgetTest, EveryModeGetsAFreshRedSelectionPainterAndTheWandAndRectangleTheirSliders)
{
    Panel t;
    // The whole list is compared, so a missing, extra or reordered mode fails. The default mode
    // comes last.
    EXPECT_EQ(t.tool->order,
              (std::vector<std::string>{PaintTools::ADJUST_SELECT_BRUSH, PaintTools::ADJUST_SELECT_ERASE,
                                        PaintTools::ADJUST_SELECT_LASSO, PaintTools::ADJUST_SELECT_POLYGON,
                                        PaintTools::ADJUST_SELECT_WAND, PaintTools::ADJUST_SELECT_RECT,
                                        PaintTools::ADJUST_DEFAULT}));
    struct Case
    {
        std::string mode;
        SP<DovizIded::ISettingsPainter> painter;
        std::string toolName;
    };
    // Each mode gets a painter of its own class to fill. The polygon row is the odd one: its
    // painter must carry the lasso's tool name, while every other row carries its own mode's name.
    const Case cases[] = {
        {PaintTools::ADJUST_SELECT_BRUSH, DovizIded::SettingsPainterOneInputEffectBrush::Create(),
         PaintTools::ADJUST_SELECT_BRUSH},
        {PaintTools::ADJUST_SELECT_ERASE, DovizIded::SettingsPainterOneInputEffectEraser::Create(),
         PaintTools::ADJUST_SELECT_ERASE},
        {PaintTools::ADJUST_SELECT_LASSO, DovizIded::SettingsPainterOneInputEffectLasso::Create(),
         PaintTools::ADJUST_SELECT_LASSO},
        {PaintTools::ADJUST_SELECT_POLYGON, DovizIded::SettingsPainterOneInputEffectPolygon::Create(),
         PaintTools::ADJUST_SELECT_LASSO},
        {PaintTools::ADJUST_SELECT_WAND, DovizIded::SettingsPainterOneInputEffectWand::Create(),
         PaintTools::ADJUST_SELECT_WAND},
        {PaintTools::ADJUST_SELECT_RECT, DovizIded::SettingsPainterOneInputEffectRectangle::Create(),
         PaintTools::ADJUST_SELECT_RECT},
        {PaintTools::ADJUST_DEFAULT, DovizIded::SettingsPainterOneInputEffectStub::Create(),
         PaintTools::ADJUST_DEFAULT},
    };
    const DovizIded::Blender::IBlender::Initializer red(1, Proc::Color(255, 0, 0, 120), true);
    // Starts as null, which the first painter's settings must differ from as well. Later rows
    // compare with the row before, whose painter is still alive in cases, so an equal address
    // would mean shared settings.
    DovizIded::IEffectSettings* previous = nullptr;
    for (const Case& c : cases) {
        t.tool->modes.at(c.mode).painter(c.painter);
        // These casts are to references, so a painter or an effect of the wrong kind throws and
        // fails the test.
        const auto& package =
            dynamic_cast<const DovizIded::SettingsPainterEffectsPackageWithBrush&>(*c.painter);
        EXPECT_EQ(package.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST)
            << c.mode;
        EXPECT_TRUE(package.GetRunFlag()) << c.mode;
        EXPECT_FALSE(package.GetResetBasicFrame()) << c.mode;
        EXPECT_EQ(c.painter->GetDrawingToolName(), c.toolName) << c.mode;
        const auto& blender = dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(
            package.GetEffectSettings()->GetEffectSettingsRef());
        // Both flags together: an existing selection limits the effect, and without one the effect
        // covers the whole image.
        EXPECT_TRUE(blender.UseSelection && blender.WholeImageWithoutSelection) << c.mode;
        EXPECT_NE(package.GetEffectSettings().get(), previous) << c.mode;
        previous = package.GetEffectSettings().get();
        const auto& setter = dynamic_cast<const DovizIded::Blender::IBlenderSettingsProvider&>(*c.painter);
        EXPECT_EQ(setter.GetBlenderInitializer(), red) << c.mode;
    }

    // A higher sensitivity gives a lower tolerance, and the pairs fit a straight fall from 100 to
    // 10. For 50, 49 * 90 / 99 is 44.5, and 100 less 44 is 56. For 80, 79 * 90 / 99 is 71.8, and
    // 100 less 71 is 29.
    const int sensitivities[][2] = {{1, 100}, {50, 56}, {80, 29}, {100, 10}};
    AbstractSliderWidget* sense =
        t.Selection().GetSlider(SelectionToolsWidget::Wand, QStringLiteral("sliderWandSense"));
    for (const auto& [sensitivity, threshold] : sensitivities) {
        sense->SetValue(sensitivity);
        // A new wand for each value, so a tolerance left from the previous round cannot pass. The
        // cleanup must be the same at each sensitivity.
        const SP<DovizIded::SettingsPainterOneInputEffectWand> wand =
            DovizIded::SettingsPainterOneInputEffectWand::Create();
        t.tool->modes.at(PaintTools::ADJUST_SELECT_WAND).painter(wand);
        EXPECT_EQ(wand->GetTolerance(), threshold) << sensitivity;
        EXPECT_EQ(
            wand->GetCleanupMorphology(),
            Proc::SettingsEffectMorphology(static_cast<Proc::SettingsEffectMorphology::OperationType>(2), 2,
                                           static_cast<Proc::SettingsEffectMorphology::KernelType>(0), 2));
    }
    // A move of the sensitivity clicks the wand's button again, which refills its painter.
    QSignalSpy wandClicks(t.tool->modes.at(PaintTools::ADJUST_SELECT_WAND).button.data(),
                          &QAbstractButton::clicked);
    // The signal is emitted by hand while the slider's value stays at 100, so it is the signal
    // itself that the click answers.
    emit sense->valueChanging(60);
    EXPECT_EQ(wandClicks.count(), 1);

    AbstractSliderWidget* round =
        t.Selection().GetSlider(SelectionToolsWidget::Rect, QStringLiteral("sliderRectRound"));
    round->SetValue(35);
    // The spy is attached after the slider has been set, so the one signal counted comes from
    // filling the painter. Filling both stores the radius in the painter and announces it.
    QSignalSpy radius(&t.panel, &AdjustToolsWidget::rectRadiusChanged);
    const SP<DovizIded::SettingsPainterOneInputEffectRectangle> rectangle =
        DovizIded::SettingsPainterOneInputEffectRectangle::Create();
    t.tool->modes.at(PaintTools::ADJUST_SELECT_RECT).painter(rectangle);
    EXPECT_EQ(rectangle->GetRadius(), 35);
    ASSERT_EQ(radius.count(), 1);
    EXPECT_EQ(radius[0][0].toInt(), 35);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
