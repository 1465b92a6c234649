// The object removal panel on real documents: its sliders and their stored values, the modes' sliders,
// the eraser handing back to the mode before it, the actions that need a selection of this tool, the
// question before a tool change, Start Erasing as one inpainting step that fills the square from around
// it and one undo, Reset Selection, and Return.
#include "ObjectRemoveTestSupport.h"

#include <TirvaneUtil/UI/LassoSelectionWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <PictureParams/SettingsEffectInpaint.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/PanelDocumentSwitch.h>
#include <Testing/QuestionAnswer.h>
#include <Testing/QuietPaintTool.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>

#include <opencv2/photo.hpp>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// Covers columns 150 to 159 and rows 110 to 119, as a QRect includes its right and bottom edges.
// It lies well inside the 320 by 240 photo, so the tests can also sample the area around it.
const QRect SQUARE(150, 110, 10, 10);

// Each test starts on a newly opened photo with the square in it and no selection. The helpers
// press the panel's real buttons and paint real strokes, so a test passes through the same
// handlers as a user does.
class EraseObjectToolsWidgetTest : public ObjectRemoveTest
{
protected:
    void SetUp() override { Open(SquarePhoto(320, 240, SQUARE)); }
    // Start Erasing stands for the whole group: its state is returned, and the eraser, Reset
    // Selection and the source distance are expected to agree with it. A disagreement therefore
    // fails the test here, whatever the caller expects.
    bool ActionsEnabled() const
    {
        const bool start = Find<QToolButton>("startButton")->isEnabled();
        for (const char* name : {"eraseButton", "clearSelectionButton"})
            EXPECT_EQ(Find<QWidget>(name)->isEnabled(), start) << name;
        EXPECT_EQ(Find<QWidget>("sensitivityWidget")->isEnabled(), start);
        return start;
    }
    // Brushes across the square.
    void BrushTheSquare()
    {
        // The brush is chosen first so that the stroke paints marks whatever mode the test was in
        // before.
        Find<QToolButton>("brushButton")->click();
        // Row 115 runs through the middle of the square, and the stroke starts 5 pixels left of it
        // and ends beyond its right edge, so the marks reach past both sides.
        Stroke({QPointF(145, 115), QPointF(155, 115), QPointF(165, 115)});
    }
};

// Runs in three passes: clamping at both ends, storing under the expected keys, and reading back
// in a new panel. The stored values outlive a panel, which is why the starting values are put back
// before the end.
TEST_F(EraseObjectToolsWidgetTest, SlidersHaveTheirRangesAndKeepTheirValues)
{
    struct Case
    {
        const char* name;
        int minimum;
        int maximum;
        int value;
    };
    // The last number is the value a slider is expected to start with; other tests count on it,
    // such as the distance of 15 in the erasing tests.
    const Case cases[] = {{"diameterWidget", 10, 100, 25},
                          {"wandWidget", 1, 100, 90},
                          {"blurWidget", 0, 100, 30},
                          {"sensitivityWidget", 10, 100, 15}};
    for (const Case& c : cases) {
        auto* slider = Find<AbstractSliderWidget>(c.name);
        EXPECT_EQ(slider->GetValue(), c.value) << c.name;
        // One step outside the range must land on the limit: for the diameter, 9 becomes 10 and
        // 101 becomes 100.
        slider->SetValue(c.minimum - 1);
        EXPECT_EQ(slider->GetValue(), c.minimum) << c.name;
        slider->SetValue(c.maximum + 1);
        EXPECT_EQ(slider->GetValue(), c.maximum) << c.name;
        // Minimum plus one gives 11, 2, 1 and 11, which differ from the starting values 25, 90, 30
        // and 15. Finding them in the settings below thus shows that this save wrote them.
        slider->SetValue(c.minimum + 1);
    }
    m_panel->SaveSettings();
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    for (const Case& c : cases) {
        // The full key is spelled out, for example ending in
        // "EraseObjectToolsWidget_diameterWidgetValue". A renamed key would make the panel lose
        // values that users have already stored.
        const std::string key =
            std::string("Zelbor::Tirvane::TirvaneObjectRemove::EraseObjectToolsWidget_") + c.name + "Value";
        // The fallback of -1 is outside all four ranges, so a missing key cannot pass for a stored
        // value.
        EXPECT_EQ(application->GetSettingsManager()->GetInt(key, -1), c.minimum + 1) << key;
        // Puts the starting value back; the second SaveSettings below writes it, so the test
        // leaves no odd values in the settings.
        Find<AbstractSliderWidget>(c.name)->SetValue(c.value);
    }
    // A new panel reads them back.
    m_panel->SaveSettings();
    // The factory runs before reset deletes the old panel, so both exist for a moment. The
    // static_cast relies on the first item's factory making an EraseObjectToolsWidget.
    m_panel.reset(static_cast<EraseObjectToolsWidget*>(m_plugin->items.at(0).panelFactory()));
    for (const Case& c : cases)
        EXPECT_EQ(Find<AbstractSliderWidget>(c.name)->GetValue(), c.value) << c.name;
}

// Checks the conversion from colour difference to tolerance on its own, then the sliders and
// caption of each mode, and last that the converted value reaches the wand's painter.
TEST_F(EraseObjectToolsWidgetTest, EachModeShowsItsSlidersAndTheWandItsTolerance)
{
    struct Case
    {
        int difference;
        int tolerance;
    };
    // A larger colour difference gives a smaller tolerance. The expected values fit a straight
    // line from 100 at 1 to 10 at 100, rounded up: 15 gives 100 - 14 * 90 / 99 = 87.27, so 88, and
    // 90 gives 19.09, so 20.
    for (const Case& c : {Case{1, 100}, Case{15, 88}, Case{90, 20}, Case{100, 10}})
        EXPECT_EQ(EraseObjectToolsWidget::WandTolerance(c.difference), c.tolerance) << c.difference;

    struct Mode
    {
        const char* button;
        unsigned bits;
        QString caption;
    };
    // Bit 2 stands for the colour difference slider and bit 4 for the blur slider, as the checks
    // below use them. The wand's 3 is thus 1 + 2 and the clone stamp's 5 is 1 + 4; all three modes
    // share bit 1.
    const Mode modes[] = {{"brushButton", 1, QStringLiteral("Brush size:")},
                          {"wandButton", 3, QStringLiteral("Brush size:")},
                          {"cloneButton", 5, QStringLiteral("Stamp size:")}};
    for (const Mode& mode : modes) {
        Find<QToolButton>(mode.button)->click();
        EXPECT_EQ(m_panel->GetSetupWidgetSettings().bits, mode.bits) << mode.button;
        // isVisible is true just when the parents are shown as well, so this check needs a panel
        // that is on screen.
        EXPECT_EQ(Find<QWidget>("wandWidget")->isVisible(), (mode.bits & 2) != 0) << mode.button;
        EXPECT_EQ(Find<QWidget>("blurWidget")->isVisible(), (mode.bits & 4) != 0) << mode.button;
        // One diameter slider serves several modes, so its caption has to change with the mode.
        EXPECT_EQ(Find<AbstractSliderWidget>("diameterWidget")->accessibleName(), mode.caption)
            << mode.button;
        EXPECT_EQ(m_panel->CurrentModeButton(), Find<QToolButton>(mode.button));
    }
    // The polygon mode is reached through a button of its own, yet the lasso button in the tools
    // row is the one that must appear checked. It uses none of the sliders, hence bits of 0.
    m_panel->findChild<QToolButton*>(QStringLiteral("polygonButton"))->click();
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::POLYGON);
    EXPECT_EQ(m_panel->GetSetupWidgetSettings().bits, 0u);
    EXPECT_TRUE(Find<LassoSelectionWidget>("lassoButton")->isChecked());

    // The wand's painter takes the tolerance of the colour-difference slider and the clean-up morphology.
    Find<AbstractSliderWidget>("wandWidget")->SetValue(15);
    // The slider was moved before the mode was entered, so the painter must pick up the current
    // value on entry: 15 becomes the tolerance 88 from the table above.
    Find<QToolButton>("wandButton")->click();
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::WAND);
    // The shared pointer keeps the painter alive while the raw pointer from the cast is in use.
    const SP<DovizIded::ISettingsPainter> held = m_document->Drawer()->GetSettingsPainter();
    const auto* wand = dynamic_cast<const DovizIded::SettingsPainterSelWand*>(held.get());
    ASSERT_NE(wand, nullptr);
    EXPECT_EQ(wand->GetTolerance(), 88);
    EXPECT_EQ(wand->GetCleanupMorphology(),
              Proc::SettingsEffectMorphology(Proc::SettingsEffectMorphology::OPERATION_DILATE, 2,
                                             Proc::SettingsEffectMorphology::KERNEL_RECT, 2));
    // Back to the starting value that the slider test expects, in case the panel stores it.
    Find<AbstractSliderWidget>("wandWidget")->SetValue(90);
}

// The eraser shows the minus cursor, the brush, the wand and the clone stamp the plus cursor.
TEST_F(EraseObjectToolsWidgetTest, EachModeShowsItsCursor)
{
    struct Case
    {
        const char* button;
        IDrawingTool::CursorType type;
    };
    const Case cases[] = {{"brushButton", IDrawingTool::CursorPlus},
                          {"wandButton", IDrawingTool::CursorPlus},
                          {"cloneButton", IDrawingTool::CursorPlus}};
    // Without a selection the eraser is disabled and its click would do nothing, so marks are
    // painted first.
    BrushTheSquare();
    for (const Case& c : cases) {
        // Enters the mode before the inner loop, which clicks it once more and then the eraser.
        // The eraser is thereby reached from each of the three modes in turn.
        Find<QToolButton>(c.button)->click();
        // The eraser is enabled while there is a selection: its cursor is checked after each mode.
        for (const Case& mode : {c, Case{"eraseButton", IDrawingTool::CursorMinus}}) {
            Find<QToolButton>(mode.button)->click();
            const SP<IDrawingTool> tool = Tool();
            tool->updateCursor();
            // The cursor picture is drawn for a scale, so the reference images need the one for
            // the main window: the mean of its horizontal and vertical factors, for example 1.5
            // when both are 1.5.
            const QPointF factors = GetDpiFactor(GetMainWindow());
            const double scale = (factors.x() + factors.y()) / 2.0;
            const QImage shown = m_document->view->viewport()->cursor().pixmap().toImage();
            const QImage plus = tool->GetCursorImage(scale, IDrawingTool::CursorPlus).toImage();
            const QImage minus = tool->GetCursorImage(scale, IDrawingTool::CursorMinus).toImage();
            // If the two reference pictures were equal, the comparisons below could not tell the
            // cursors apart, so the test stops here.
            ASSERT_NE(plus, minus);
            // Comparing two truth values checks both directions: the minus picture must show in
            // the eraser and must not show in the other modes. The next line does the same for the
            // plus picture.
            EXPECT_EQ(shown == minus, mode.type == IDrawingTool::CursorMinus) << mode.button;
            EXPECT_EQ(shown == plus, mode.type == IDrawingTool::CursorPlus) << mode.button;
        }
    }
}

// Follows the actions through a selection of this tool, the eraser and its way back, and a
// selection that belongs to another tool. The parts build on each other, so each one clears its
// marks before the next.
TEST_F(EraseObjectToolsWidgetTest, TheActionsNeedASelectionOfThisToolAndTheEraserHandsBack)
{
    EXPECT_FALSE(ActionsEnabled());
    // Changing modes makes no selection, so the actions have to wait for the stroke. The wand is
    // visited first so that the mode to return to must be the latest one, the brush, and not
    // merely the first one clicked.
    Find<QToolButton>("wandButton")->click();
    Find<QToolButton>("brushButton")->click();
    Stroke({QPointF(145, 115), QPointF(165, 115)});
    EXPECT_TRUE(ActionsEnabled());
    // The selection records which tool made it. The block further down changes just this ID, and
    // the actions go off.
    EXPECT_EQ(m_document->Drawer()->GetMaskInfo(-1).GetSettingsPainter()->GetCurrentToolID(),
              DovizIded::IToolsId::ObjectRemove);

    // Clicked twice, the eraser keeps the brush as the mode to return to.
    Find<QToolButton>("eraseButton")->click();
    Find<QToolButton>("eraseButton")->click();
    EXPECT_EQ(m_panel->CurrentModeButton(), Find<QToolButton>("eraseButton"));
    EXPECT_EQ(m_panel->PreviousModeButton(), Find<QToolButton>("brushButton"));
    EXPECT_EQ(m_panel->GetSetupWidgetSettings().bits, 1u);
    EXPECT_EQ(Find<AbstractSliderWidget>("diameterWidget")->accessibleName(), QStringLiteral("Eraser size:"));
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::ERASE);
    // Clearing while the eraser is active leaves it nothing to erase, so the panel must go back to
    // the brush by itself and forget the previous mode.
    Find<QToolButton>("clearSelectionButton")->click();
    Settle();
    EXPECT_FALSE(ActionsEnabled());
    EXPECT_EQ(m_panel->CurrentModeButton(), Find<QToolButton>("brushButton"));
    EXPECT_EQ(m_panel->PreviousModeButton(), nullptr);
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::BRUSH);

    // A selection another tool made leaves the actions disabled and is not questioned on leaving.
    {
        Find<QToolButton>("brushButton")->click();
        Stroke({QPointF(145, 115), QPointF(165, 115)});
        DovizIded::MaskInfo::MaskInfoEx record = m_document->Drawer()->GetMaskInfo(-1);
        // The painter is cloned before its tool is changed, so the object the document may still
        // share keeps its ID. The mask itself is set again unchanged, which leaves the owner as
        // the one difference.
        const SP<DovizIded::ISettingsPainter> other = record.GetSettingsPainter()->Clone();
        other->SetCurrentTool(DovizIded::IToolsId::Adjust);
        record.SetSettingsPainter(other);
        m_document->Drawer()->SetSelectionMask(m_document->Drawer()->GetSelectionMask(-1), record);
        Settle();
        EXPECT_FALSE(ActionsEnabled());
        RequestResponse response;
        // No answer is prepared for a message box here, because a selection of another tool must
        // be let go without a question.
        m_panel->OnRequestToolChange(response);
        EXPECT_TRUE(response.accepted);
        // Removes the foreign selection, so that the last check below runs with no selection at
        // all.
        m_document->Drawer()->ClearMask(false);
        Settle();
    }

    // Start Erasing refuses to run without a selection: the core would fill the whole picture.
    const unsigned steps = Steps();
    // A disabled button ignores click(), so the signal is emitted directly. This reaches the
    // handler and shows that it refuses by itself, without relying on the button's state.
    QMetaObject::invokeMethod(Find<QToolButton>("startButton"), "clicked", Q_ARG(bool, false));
    EXPECT_EQ(Steps(), steps);
}

// Without a selection the request is accepted at once; with one, the box decides. The reason in
// the request selects the text of the question.
TEST_F(EraseObjectToolsWidgetTest, AToolChangeAsksBeforeTheSelectionIsLost)
{
    RequestResponse response;
    response.toolId = DovizIded::IToolsId::Rotate;
    m_panel->OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);

    BrushTheSquare();
    struct Case
    {
        int reason;
        QString press;
        QString text;
        bool accepted;
        bool selection;
    };
    // The order matters: both Cancel cases keep the selection, so the next case still has
    // something to ask about, and Continue comes last because it drops it. Reason 0 asks about
    // leaving the tab, reason 2 about pasting.
    const Case cases[] = {{0, QStringLiteral("Cancel"),
                           QStringLiteral("Leaving the tab leads to loss of selection"), false, true},
                          {2, QStringLiteral("Cancel"),
                           QStringLiteral("Pasting the image leads to loss of selection"), false, true},
                          {0, QStringLiteral("Continue"),
                           QStringLiteral("Leaving the tab leads to loss of selection"), true, false}};
    for (const Case& c : cases) {
        Testing::Answer answer;
        answer.press = c.press;
        // The answer has to be prepared before the request, since the box opens and is answered
        // inside the call. The result is read from the same object afterwards.
        Testing::AnswerNextBox(answer);
        RequestResponse request;
        request.reason = c.reason;
        m_panel->OnRequestToolChange(request);
        QCoreApplication::processEvents();
        EXPECT_TRUE(answer.asked);
        EXPECT_EQ(answer.title, QStringLiteral("Attention"));
        EXPECT_EQ(answer.text, c.text);
        EXPECT_EQ(request.accepted, c.accepted);
        // The marks themselves are checked as well as the reply, so a request that is refused but
        // still clears the selection would fail.
        EXPECT_EQ(m_document->Drawer()->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND}),
                  c.selection);
    }
}

// Start Erasing renders off the interface thread and lands as one undoable change, the fill and the marks
// it used up (drawn on, they would hide the fill): a second click meanwhile is refused. One undo brings
// back the square and its marks.
TEST_F(EraseObjectToolsWidgetTest, StartErasingFillsTheSquareFromAroundItInOneStep)
{
    BrushTheSquare();
    const QImage before = Picture();
    const QRect ring = SQUARE.adjusted(-12, -12, 12, 12);
    // Samples a band 4 pixels wide, from 8 to 12 pixels outside the square, as the colour the fill
    // should come close to. The gap keeps the square's own edge out of the mean.
    const auto around = MeanColour(before, ring, SQUARE.adjusted(-8, -8, 8, 8));
    const unsigned steps = Steps();
    QToolButton* start = Find<QToolButton>("startButton");
    start->click();
    // The fill renders off the interface thread: the click returns under the busy cursor with the panel's
    // actions off, and the work ends with the step there.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_FALSE(start->isEnabled());
    // This click falls into the running work and must add nothing; the step count below would show
    // a second fill.
    start->click();
    // qWaitFor keeps the event loop running, which lets the work deliver its result to this
    // thread. Blocking here instead would hold that up. The limit is 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 30000));
    // One step is the fill and one is the dropped marks. They count as two here, although a single
    // undo takes back both.
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_FALSE(m_document->Drawer()->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND}));
    // Nothing is left to erase.
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("clearSelectionButton")->isEnabled());

    // The fill is the step before the one that dropped the marks.
    const DovizIded::EffectsSettings applied =
        m_document->Drawer()
            ->GetSettingsCore(m_document->Drawer()->GetCurrentPosition() - 1)
            .GetEffectsSettings();
    // The test must stop here on a wrong count, as the next line reads the first element.
    ASSERT_EQ(applied.GetEffects().size(), 1u);
    // A cast to a reference throws std::bad_cast if the effect has another type, so no null check
    // is needed.
    const auto& inpaint =
        dynamic_cast<const Proc::SettingsEffectInpaint&>(applied.GetEffects()[0]->GetEffectSettingsRef());
    // The value is the source distance slider's starting 15, which also appears as the text "15"
    // in the statistics parameters below.
    EXPECT_DOUBLE_EQ(inpaint.Value, 15.0);
    EXPECT_EQ(inpaint.Mode, 11);
    EXPECT_FALSE(applied.IsEnabled());
    EXPECT_EQ(applied.GetStatisticSettings().GetName(), Statistics::NAME_OBJECT_RM);
    EXPECT_EQ(applied.GetStatisticSettings().GetParams(),
              (DovizIded::ParamListString{{Statistics::KEY_OBJECT_RM_VARIATION, "15"}}));
    EXPECT_EQ(applied.GetStatisticSettings().GetEffectNames(),
              std::vector<std::string>{Proc::SettingsEffectInpaint::CLASS_ID});
    // Erasing again with the same distance reports the event once.
    EXPECT_TRUE(applied.GetStatisticSettings().IsOnce());

    // The dark square averages about 16 in each channel, so coming within 10 of the surrounding
    // mean shows that it was really filled, provided the photo around it is clearly brighter.
    const auto filled = MeanColour(Picture(), SQUARE);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(filled[size_t(c)], around[size_t(c)], 10.0) << c;
    // Outside the brushed area nothing changed.
    EXPECT_EQ(Picture().copy(0, 0, 100, 100), before.copy(0, 0, 100, 100));

    // A single Undo must return to the step count from before the click, with the dark square and
    // the marks both back.
    m_document->document->GetUndoEngine()->Undo();
    QCoreApplication::processEvents();
    const auto back = MeanColour(Picture(), SQUARE);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(back[size_t(c)], 16.0, 1.0) << c;
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(m_document->Drawer()->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND}));
}

// On seeded stripes and noise, the filled hole lies no further from the undamaged picture than OpenCV's
// Telea inpainting of the whole picture with the same mask and radius.
TEST(EraseObjectFill, TheHoleIsFilledAtLeastAsWellAsByTeleaOnTheWholePicture)
{
    QImage stripes(240, 180, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run of a build. Another standard library may
    // turn it into other noise, so the test compares errors and expects no exact pixels.
    std::mt19937 random(23);
    std::uniform_int_distribution<int> noise(-8, 8);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x) {
            // The stripes are 12 pixels wide: columns 108 to 119 get 180 and columns 120 to 131
            // get 70. The hole spans columns 110 to 123, so the fill has to continue an edge at
            // column 120.
            const int band = (x / 12) % 2 ? 180 : 70;
            stripes.setPixel(
                x, y,
                qRgb(std::clamp(band + noise(random), 0, 255), std::clamp(110 + noise(random), 0, 255),
                     std::clamp(255 - band + noise(random), 0, 255)));
        }
    // QImage copies on write, so blackening the hole below leaves stripes intact as the reference.
    QImage damaged = stripes;
    const QRect hole(110, 80, 14, 14);
    for (int y = hole.top(); y <= hole.bottom(); ++y)
        for (int x = hole.left(); x <= hole.right(); ++x)
            damaged.setPixel(x, y, qRgb(0, 0, 0));

    // The test needs the document helpers on a picture of its own, so it makes the fixture as a
    // local object; the empty TestBody makes the type concrete. GoogleTest does not manage this
    // object, which is why Open and TearDown are called by hand.
    struct Fixture : ObjectRemoveTest
    {
        void TestBody() override {}
    } run;
    run.Open(damaged);
    run.Find<QToolButton>("brushButton")->click();
    // Row 87 is in the middle of the hole's rows 80 to 93. The brush is wider than the hole is
    // high, which the loop over the hole below confirms.
    run.Stroke({QPointF(112, 87), QPointF(122, 87)});
    const SP<Proc::IDataVideo> selection = run.m_document->Drawer()->GetSelectionMask(-1);
    ASSERT_NE(selection, nullptr);
    // The cast to const picks the read-only plane. Rows are addressed through the stride, since it
    // may be larger than the width.
    const Proc::ConstPlane marks = static_cast<const Proc::IDataVideo&>(*selection).GetPlane(0);
    cv::Mat mask(damaged.height(), damaged.width(), CV_8U);
    // Any marked pixel becomes 255, the 8-bit single-channel mask cv::inpaint takes. This copy has
    // to be made before the erasing starts, because that uses the marks up.
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
            mask.at<std::uint8_t>(y, x) = marks.data[std::ptrdiff_t(y) * marks.stride + x] ? 255 : 0;
    for (int y = hole.top(); y <= hole.bottom(); ++y)
        for (int x = hole.left(); x <= hole.right(); ++x)
            ASSERT_NE(mask.at<std::uint8_t>(y, x), 0) << "the brush covers the hole";
    run.Find<QToolButton>("startButton")->click();
    // The fill renders off the interface thread; the busy cursor goes once it has ended.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 30000));
    const QImage ours = run.Picture();

    // OpenCV images are in blue, green, red order, so red and blue are swapped after the
    // conversion to three bytes per pixel.
    const QImage bgrSource = damaged.convertToFormat(QImage::Format_RGB888).rgbSwapped();
    // The matrix uses the QImage's memory without copying it, so bgrSource must outlive it. The
    // row length is passed because QImage pads rows to 4 bytes. The const_cast is there for the
    // constructor's signature; inpaint just reads its source.
    const cv::Mat bgr(bgrSource.height(), bgrSource.width(), CV_8UC3, const_cast<uchar*>(bgrSource.bits()),
                      static_cast<size_t>(bgrSource.bytesPerLine()));
    cv::Mat telea;
    // The radius equals the source distance slider's starting value of 15, so both fills work with
    // the same reach.
    cv::inpaint(bgr, mask, telea, 15.0, cv::INPAINT_TELEA);

    double oursError = 0.0;
    double teleaError = 0.0;
    int count = 0;
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x) {
            // Pixels outside the mask do not count. Those inside it but outside the hole do, since
            // the brush marked them and both methods fill them.
            if (!mask.at<std::uint8_t>(y, x))
                continue;
            const QRgb truth = stripes.pixel(x, y);
            const QRgb filled = ours.pixel(x, y);
            const cv::Vec3b other = telea.at<cv::Vec3b>(y, x);
            oursError += std::abs(qRed(filled) - qRed(truth)) + std::abs(qGreen(filled) - qGreen(truth)) +
                         std::abs(qBlue(filled) - qBlue(truth));
            // The channels are read in reverse here: index 2 of the OpenCV pixel is red and index
            // 0 is blue.
            teleaError += std::abs(other[2] - qRed(truth)) + std::abs(other[1] - qGreen(truth)) +
                          std::abs(other[0] - qBlue(truth));
            ++count;
        }
    // Guards the two divisions below against an empty mask.
    ASSERT_GT(count, 0);
    // Each mean is the summed difference over three channels per masked pixel. The tiny margin
    // allows for rounding when both are equal.
    EXPECT_LE(oursError / count, teleaError / count + 1e-9);
    run.TearDown();
}

// Return is tried in three situations: without a selection, with one, and with one on a hidden
// panel. The middle case alone may press Start Erasing, so the count stays at 1 to the end.
TEST_F(EraseObjectToolsWidgetTest, ResetSelectionClearsItAndIsCountedAndReturnStartsOnlyWhenItCan)
{
    std::vector<std::string> tracked;
    QObject::connect(
        m_panel.get(), &EraseObjectToolsWidget::trackEventString,
        [&tracked](const std::string& name, const DovizIded::ParamListString&) { tracked.push_back(name); });
    // The spy counts the button's clicked signal, so it sees a start by key just as it would see
    // one by mouse.
    QSignalSpy started(Find<QToolButton>("startButton"), &QToolButton::clicked);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    m_panel->HandleKeyEvent(&enter);
    // Runs the event loop for 150 ms, so that a click arriving with a delay is still counted,
    // including one that should not come.
    QTest::qWait(150);
    EXPECT_EQ(started.count(), 0);

    BrushTheSquare();
    m_panel->HandleKeyEvent(&enter);
    QTest::qWait(150);
    EXPECT_EQ(started.count(), 1);
    // The erasing renders off the interface thread and uses the marks up; new marks can be cleared.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 120000));
    Settle();
    EXPECT_FALSE(Find<QToolButton>("clearSelectionButton")->isEnabled());
    // The erasing used up the first marks, so Reset Selection needs a new stroke before it can be
    // clicked.
    BrushTheSquare();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Find<QToolButton>("clearSelectionButton")->isEnabled(); }, 120000));

    Find<QToolButton>("clearSelectionButton")->click();
    Settle();
    EXPECT_FALSE(m_document->Drawer()->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND}));
    // The whole list is compared: the reset must be reported exactly once, and the erasing before
    // it must not have come through this signal.
    EXPECT_EQ(tracked, std::vector<std::string>{Statistics::NAME_OBJECT_RM + Statistics::SUFFIX_RESETED});

    BrushTheSquare();
    // The marks are there this time, so the hidden panel is the one thing that can hold Return
    // back.
    m_panel->hide();
    m_panel->HandleKeyEvent(&enter);
    QTest::qWait(150);
    EXPECT_EQ(started.count(), 1);
}

// Without a document the panel's buttons, keys and bus slots do nothing and let nothing out.
TEST(EraseObjectToolsWidgetWithoutDocument, TheActionsAndSlotsDoNothing)
{
    RudidPlugin::Create({}, {});
    // The panel gets just a weak pointer, so this local one keeps the paint tool alive. It is
    // declared before the panel and is therefore destroyed after it.
    const auto paintTool = std::make_shared<Testing::QuietPaintTool>();
    EraseObjectToolsWidget panel{std::weak_ptr<IPaintTool>(paintTool)};
    panel.show();
    int tracked = 0;
    QObject::connect(&panel, &EraseObjectToolsWidget::trackEventString,
                     [&tracked](const std::string&, const DovizIded::ParamListString&) { ++tracked; });
    for (const char* name : {"startButton", "clearSelectionButton"}) {
        auto* button = panel.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
        // Emitting the signal directly gets past the disabled state, which click() would respect,
        // and so tests the handler itself.
        QMetaObject::invokeMethod(button, "clicked", Q_ARG(bool, false));
    }
    RequestResponse response;
    panel.OnRequestToolChange(response);
    // With no selection to lose, the panel must not stand in the way of a tool change.
    EXPECT_TRUE(response.accepted);
    panel.OnEditMenuActionTriggered(MenuActionType(2));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    panel.HandleKeyEvent(&enter);
    panel.OnCurrentToolsChanged(DovizIded::IToolsId::ObjectRemove);
    // An empty weak pointer locks to null, the same as a controller that has already gone, and the
    // panel has to accept it.
    panel.SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    // Leaves time for anything the calls above may have queued before the counter is checked.
    QTest::qWait(150);
    EXPECT_EQ(tracked, 0);
}

// A panel given another document no longer hears the first one's steps, nor any once it is gone.
TEST(EraseObjectToolsWidgetDocuments, APanelHearsItsLastDocumentOnly)
{
    RudidPlugin::Create({}, {});
    // The check is a template over the panel type, so it builds its own panel and documents and
    // needs just the plugin created beforehand.
    Testing::ExpectThePanelHearsItsLastDocumentOnly<EraseObjectToolsWidget>();
}

}  // namespace
}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
