/*
 * Sends keys, wheel notches and bus signals to the composite slider widget, and to ClickSlider and
 * ValidationSpinBox on their own, and checks the values, signals, focus and style sheets that
 * follow. Tests that depend on focus use SliderWindow: they add the sliders, show the window and
 * then move the focus. Where a Journal is used there, it is attached last, so its list holds just
 * what the tested input causes.
 */
#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/Sliders/ValidationSpinBox.h>

#include "BusProbe.h"
#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <AppFrame/Application/Application.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using namespace TirvaneInt::IObjectsConnectorID;
using Testing::SendKey;
using Testing::SendPlain;
using Testing::SendWheel;

// Records the notifications of slider widgets in the order they come, as "name:start" and the like.
class Journal : public QObject
{
public:
    // The lambdas run with the journal as context object, so Qt drops the connections when the
    // journal is destroyed. Several sliders can write into one list, which shows the order between
    // them. A second call for the same slider would record each signal twice.
    void Watch(AbstractSliderWidget* slider, const std::string& name)
    {
        connect(slider, &AbstractSliderWidget::valueChangeStarted, this,
                [=] { entries.push_back(name + ":start"); });
        connect(slider, &AbstractSliderWidget::valueChangeFinished, this,
                [=] { entries.push_back(name + ":finish"); });
        connect(slider, &AbstractSliderWidget::valueChanging, this,
                [=](int value) { entries.push_back(name + ":" + std::to_string(value)); });
    }
    std::vector<std::string> entries;
};

// A window with slider widgets one above the other, shown and active, so that focus moves as for a user.
class SliderWindow : public ::testing::Test
{
protected:
    AbstractSliderWidget* Add()
    {
        auto* slider = new AbstractSliderWidget(&m_window);
        m_window.layout()->addWidget(slider);
        return slider;
    }
    // To be called after the sliders are added and before Focus, because hasFocus is true only in
    // the active window. Activation goes through the window system and may arrive later, so it is
    // polled rather than read at once.
    void ShowActive()
    {
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(Testing::WaitFor([this] { return m_window.isActiveWindow(); }, 5000));
    }
    void Focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(Testing::WaitFor([widget] { return widget->hasFocus(); }, 5000));
    }

    QWidget m_window;
    // Must stay declared after m_window, which it takes as parent. The window owns the layout and
    // deletes it.
    QVBoxLayout* m_layout = new QVBoxLayout(&m_window);
};

TEST(SliderWidgetTest, MapsTheValueRangeOntoTheVisibleRange)
{
    AbstractSliderWidget slider;
    slider.SetConstraint(0, 255);
    slider.SetPercentMode(true);
    slider.SetVisibleConstraint(0, 100);
    // Value on the left, number shown on the right: 128 * 100 / 255 is 50.2 and shows as 50, while
    // 1 gives 0.39 and shows as 0.
    const std::pair<int, int> shown[] = {{255, 100}, {128, 50}, {0, 0}, {1, 0}};
    for (const auto& entry : shown) {
        slider.SetValue(entry.first);
        EXPECT_EQ(slider.SpinBox()->value(), entry.second) << entry.first;
        EXPECT_EQ(slider.Slider()->value(), entry.second) << entry.first;
    }
    QSignalSpy changing(&slider, &AbstractSliderWidget::valueChanging);
    // The way back rounds to the nearest value: 50 * 255 / 100 is 127.5 and gives 128, and 1 gives
    // 2.55 and so 3.
    const std::pair<int, int> read[] = {{50, 128}, {1, 3}, {100, 255}};
    for (const auto& entry : read) {
        slider.Slider()->setValue(entry.first);
        EXPECT_EQ(slider.GetValue(), entry.second) << entry.first;
        EXPECT_EQ(changing.takeLast().at(0).toInt(), entry.second) << entry.first;
    }
    EXPECT_EQ(slider.SpinBox()->suffix(), QStringLiteral("%"));
    slider.SetPercentMode(false);
    EXPECT_EQ(slider.SpinBox()->suffix(), QStringLiteral("%"));
    // A new value range drops the visible range.
    slider.SetConstraint(-10, 10);
    EXPECT_EQ(slider.Slider()->minimum(), -10);
    EXPECT_EQ(slider.SpinBox()->maximum(), 10);
}

// A proportional mapping would divide by the length of the range, which is 0 here, so both
// directions must fall back to the start of the target range.
TEST(SliderWidgetTest, RangesWithEqualEndsMapOntoTheirStart)
{
    AbstractSliderWidget slider;
    slider.SetConstraint(5, 5);
    slider.SetValue(9);
    EXPECT_EQ(slider.Slider()->value(), 5);
    EXPECT_EQ(slider.GetValue(), 5);
    slider.SetConstraint(0, 255);
    slider.SetVisibleConstraint(10, 10);
    // All of 0..255 falls on the one visible number 10, so 200 is lost and reads back as 0, the
    // start of the value range.
    slider.SetValue(200);
    EXPECT_EQ(slider.Slider()->value(), 10);
    EXPECT_EQ(slider.GetValue(), 0);
}

TEST(SliderWidgetTest, SetValueNotifiesNothingButTheUserPathDoes)
{
    AbstractSliderWidget slider;
    Journal journal;
    journal.Watch(&slider, "s");
    slider.SetValue(40);
    slider.SetConstraint(-50, 50);
    EXPECT_TRUE(journal.entries.empty());
    slider.ApplySliderValue(20);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"s:start", "s:20", "s:finish"}));
    journal.entries.clear();
    // A change made in the field itself reports the new value alone, without the start and finish
    // that ApplySliderValue puts around it. It has to differ from the 20 set before, since Qt
    // signals only a real change.
    slider.SpinBox()->setValue(-7);  // typed into the field
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"s:-7"}));
}

TEST(SliderWidgetTest, ACentredRangeInstallsTheCentreFillUnlessTheWidgetAsksForItsOwn)
{
    AbstractSliderWidget centred;
    centred.SetConstraint(-100, 100);
    EXPECT_EQ(centred.Slider()->property(ClickSlider::SLIDER_FILL_TYPE_TAG).toString(),
              QStringLiteral("center"));
    centred.SetValue(50);
    EXPECT_FALSE(centred.Slider()->styleSheet().isEmpty());

    AbstractSliderWidget custom;
    // Set on the outer widget and before the range, because the range is what picks the fill. The
    // inner slider takes the tag over and writes no style sheet, even at 50, where the centred one
    // does.
    custom.setProperty(ClickSlider::SLIDER_FILL_TYPE_TAG, QStringLiteral("custom"));
    custom.SetConstraint(-100, 100);
    custom.SetValue(50);
    EXPECT_EQ(custom.Slider()->property(ClickSlider::SLIDER_FILL_TYPE_TAG).toString(),
              QStringLiteral("custom"));
    EXPECT_TRUE(custom.Slider()->styleSheet().isEmpty());
}

TEST(SliderWidgetTest, NamesItsChildrenAndCaptionsFromTheAccessibleName)
{
    AbstractSliderWidget slider;
    slider.setObjectName(QStringLiteral("Brightness"));
    EXPECT_EQ(slider.Slider()->objectName(), QStringLiteral("sliderBrightness"));
    EXPECT_EQ(slider.SpinBox()->objectName(), QStringLiteral("spinBoxBrightness"));
    slider.SetAccessibleName(QStringLiteral("Exposure"));
    EXPECT_EQ(slider.Label()->text(), QStringLiteral("Exposure"));
    // The property replaces the layout object. qobject_cast gives null for any other class, so
    // each check names the class in use.
    slider.setProperty("horizontalLayout", false);
    EXPECT_NE(qobject_cast<QGridLayout*>(slider.layout()), nullptr);
    slider.setProperty("horizontalLayout", true);
    EXPECT_NE(qobject_cast<QHBoxLayout*>(slider.layout()), nullptr);
    EXPECT_TRUE(slider.property("horizontalLayout").toBool());
}

TEST(SliderWidgetTest, ChangeValueStepsOnlyAVisibleSlider)
{
    QWidget window;
    auto* slider = new AbstractSliderWidget(&window);
    slider->SetValue(10);
    QSignalSpy started(slider, &AbstractSliderWidget::valueChangeStarted);
    // The window is not shown yet, so the step does nothing and starts no edit.
    slider->ChangeValue(true);
    EXPECT_EQ(slider->GetValue(), 10);
    EXPECT_EQ(started.count(), 0);
    window.show();
    slider->ChangeValue(true);
    EXPECT_EQ(slider->GetValue(), 11);
    slider->ChangeValue(false);
    slider->ChangeValue(false);
    EXPECT_EQ(slider->GetValue(), 9);
    EXPECT_EQ(started.count(), 3);
}

TEST(SliderWidgetTest, StepsFromABusChannelAndPublishesItsChanges)
{
    Testing::BusProbe keys;
    keys.EmitOn(QStringLiteral("TestBrushSizeKeys"));
    Testing::BusProbe settings;
    // Listens before SetValue(10) below, so the single 11 expected later also proves that setting
    // the value from code publishes nothing.
    settings.ListenToInts(UPDATE_SETTINGS);
    QWidget window;
    auto* slider = new NamedSliderWidget(&window);
    slider->SetValue(10);
    window.show();
    slider->SetIncreaseEventName(QStringLiteral("TestBrushSizeKeys"), true);
    emit keys.boolSignal(true);
    EXPECT_EQ(slider->GetValue(), 11);
    EXPECT_EQ(settings.receivedInts, std::vector<int>{11});
    slider->SetIncreaseEventName(QStringLiteral("TestBrushSizeKeys"), false);
    emit keys.boolSignal(true);
    EXPECT_EQ(slider->GetValue(), 11);
}

TEST_F(SliderWindow, EnterWithoutANextSliderEndsTheEdit)
{
    AbstractSliderWidget* slider = Add();
    ShowActive();
    Focus(slider->SpinBox());
    // Attached after Focus, so that nothing the focus change reports gets into the list.
    Journal journal;
    journal.Watch(slider, "a");
    SendKey(slider->SpinBox(), Qt::Key_Return);
    EXPECT_FALSE(slider->SpinBox()->hasFocus());
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:finish"}));
}

TEST_F(SliderWindow, EnterMovesToTheNextSliderWithItsTextSelected)
{
    AbstractSliderWidget* first = Add();
    AbstractSliderWidget* second = Add();
    EXPECT_EQ(first->SetTabOrderNext(second), second);
    second->SetValue(42);
    ShowActive();
    Focus(first->SpinBox());
    Journal journal;
    journal.Watch(first, "a");
    journal.Watch(second, "b");
    SendKey(first->SpinBox(), Qt::Key_Enter);
    EXPECT_TRUE(second->SpinBox()->hasFocus());
    EXPECT_EQ(second->SpinBox()->findChild<QLineEdit*>()->selectedText(), QStringLiteral("42"));
    // The first edit ends before the second one begins, so the two do not overlap.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:finish", "b:start"}));
}

TEST_F(SliderWindow, TabOnTheLastSliderWrapsToTheFirst)
{
    AbstractSliderWidget* first = Add();
    AbstractSliderWidget* middle = Add();
    AbstractSliderWidget* last = Add();
    // Links first to middle and middle to last. The wrap from the last to the first and the way
    // back from the middle are set by separate calls, and the test checks just these two.
    first->SetTabOrderNext(middle)->SetTabOrderNext(last);
    last->SetTabOrderLast(first);
    middle->SetTabOrderPrev(first);
    first->SetValue(17);
    ShowActive();
    Focus(last->SpinBox());
    SendKey(last->SpinBox(), Qt::Key_Tab);
    EXPECT_TRUE(Testing::WaitFor([&] { return first->SpinBox()->hasFocus(); }, 5000));
    EXPECT_EQ(first->SpinBox()->findChild<QLineEdit*>()->selectedText(), QStringLiteral("17"));
    Focus(middle->SpinBox());
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
    SendKey(middle->SpinBox(), Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_TRUE(Testing::WaitFor([&] { return first->SpinBox()->hasFocus(); }, 5000));
}

TEST_F(SliderWindow, EveryWheelNotchOverTheSpinBoxStartsAndLeavingFinishesOnce)
{
    QMainWindow mainWindow;
    // The application outlives this test and mainWindow does not, so the old pointer is kept and
    // put back at the end.
    QMainWindow* previous = Testing::TestApplication().GetMainWindow();
    Testing::TestApplication().SetMainWindow(&mainWindow);
    mainWindow.show();
    AbstractSliderWidget* slider = Add();
    ShowActive();
    // The window gave its first field the focus; the pointer is over a spin box without it.
    slider->SpinBox()->clearFocus();
    // If the main window were active already, its activation by the wheel would prove nothing.
    ASSERT_FALSE(mainWindow.isActiveWindow());
    Journal journal;
    journal.Watch(slider, "a");
    SendWheel(slider->SpinBox());
    // The spin box had no focus: the main window was raised and activated.
    EXPECT_TRUE(Testing::WaitFor([&] { return mainWindow.isActiveWindow(); }, 5000));
    // Two more notches make three starts in all. The first Leave below ends the gesture, so the
    // second one finds nothing to finish.
    SendWheel(slider->SpinBox());
    SendWheel(slider->SpinBox());
    SendPlain(slider->SpinBox(), QEvent::Leave);
    SendPlain(slider->SpinBox(), QEvent::Leave);
    const auto count = [&](const std::string& entry) {
        return std::count(journal.entries.begin(), journal.entries.end(), entry);
    };
    EXPECT_EQ(count("a:start"), 3);
    EXPECT_EQ(count("a:finish"), 1);
    EXPECT_EQ(journal.entries.back(), "a:finish");
    Testing::TestApplication().SetMainWindow(previous);
}

struct SpinKey
{
    const char* name;
    int minimum;
    QString text;  // the field's text before the key
    int key;
    QString expected;
};

TEST(ValidationSpinBoxTest, RefusesPlusAndLeadingZeros)
{
    // A 0 after a 0 would make a leading zero and is refused, and so is a 0 in an empty field
    // whose range begins at 1. After a 5 the same key is an ordinary digit, and 50 lies below the
    // maximum of 100.
    const SpinKey cases[] = {
        {"zero after zero", 0, "0", Qt::Key_0, "0"},
        {"zero into empty, minimum 1", 1, "", Qt::Key_0, ""},
        {"zero into empty, minimum 0", 0, "", Qt::Key_0, "0"},
        {"plus", 0, "5", Qt::Key_Plus, "5"},
        {"plus into empty", 0, "", Qt::Key_Plus, ""},
        {"zero after five", 0, "5", Qt::Key_0, "50"},
    };
    for (const SpinKey& c : cases) {
        ValidationSpinBox box;
        box.setRange(c.minimum, 100);
        QLineEdit* edit = box.findChild<QLineEdit*>();
        edit->setText(c.text);
        edit->setCursorPosition(c.text.size());
        const QString typed = c.key == Qt::Key_Plus ? QStringLiteral("+") : QKeySequence(c.key).toString();
        SendKey(&box, c.key, typed);
        EXPECT_EQ(edit->text(), c.expected) << c.name;
    }
}

TEST(ClickSliderTest, StartsWithTheDefaultColoursAndFillType)
{
    ClickSlider slider;
    EXPECT_EQ(slider.property("fillColor").toString(), QStringLiteral("#00C4FF"));
    for (const char* name : {"fillColorDisabled", "bgColor", "bgColorDisabled"})
        EXPECT_EQ(slider.property(name).toString(), QStringLiteral("#2D4C74")) << name;
    EXPECT_TRUE(slider.property("fillColorHover").toString().isEmpty());
    EXPECT_EQ(slider.property(ClickSlider::SLIDER_FILL_TYPE_TAG).toString(), QStringLiteral("startToEnd"));
    EXPECT_TRUE(slider.invertedControls());
    QSignalSpy restyle(&slider, &ClickSlider::needUpdateStyle);
    slider.setProperty("fillColor", QStringLiteral("#00C4FF"));
    EXPECT_EQ(restyle.count(), 0);
    slider.setProperty("fillColor", QStringLiteral("#FFFFFF"));
    EXPECT_EQ(restyle.count(), 1);
}

// Fills a pattern: %1 object name, %2 background, %3 fill, %4 and %5 the two stops, %6 the state.
// This arg overload replaces them in one pass, wherever and however often they occur.
QString Piece(const QString& pattern, const QString& background, const QString& fill, const QString& a,
              const QString& b, const QString& state)
{
    return pattern.arg(QStringLiteral("sliderBrightness"), background, fill, a, b, state);
}

// Fill to the right of the centre: background up to 0.5, fill from 0.50001 to %4, background again
// from %5. Two stops close together make a hard edge instead of a blend.
const QString T1 = QStringLiteral(
    "#%1::groove:horizontal:%6{ background:qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:0.5 %2, "
    "stop:0.50001 %3 stop:%4 %3, stop:%5 %2, stop:1 %2); }");
const QString T2 = QStringLiteral(
    "#%1::groove:horizontal:%6{ background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:%4 %2, "
    "stop:%5 %3 stop:0.5 %3, stop:0.50001 %2, stop:1 %2); }");

struct FillCase
{
    int value;
    const QString* pattern;
    const char* a;
    const char* b;
};

TEST(ClickSliderTest, TheCentreFillFollowsTheValue)
{
    ClickSlider slider;
    slider.setObjectName(QStringLiteral("sliderBrightness"));
    slider.setMaximum(100);
    slider.setMinimum(-100);
    EXPECT_EQ(slider.property(ClickSlider::SLIDER_FILL_TYPE_TAG).toString(), QStringLiteral("center"));
    const QString dark = QStringLiteral("#2D4C74");
    const QString fill = QStringLiteral("#00C4FF");
    // The value's place on the groove is (value + 100) / 200, so 50 gives 0.75 and -50 gives 0.25.
    // Above the centre the stops lie just before that place, at 0.75 - 0.0001 and 0.75 - 0.00001;
    // below it they lie just after, at 0.25 + 0.00001 and 0.25 + 0.0001. At the ends this keeps
    // them inside 0..1: 100 gives 0.9999 and 0.99999.
    const FillCase cases[] = {
        {50, &T1, "0.7499", "0.74999"},
        {-50, &T2, "0.25001", "0.2501"},
        {100, &T1, "0.9999", "0.99999"},
        {-100, &T2, "1e-05", "0.0001"},
    };
    for (const FillCase& c : cases) {
        slider.setValue(c.value);
        // One rule for the enabled and one for the disabled state. The second passes the dark
        // colour as fill too, because both disabled colours are the same.
        const QString expected = Piece(*c.pattern, dark, fill, c.a, c.b, "enabled") +
                                 Piece(*c.pattern, dark, dark, c.a, c.b, "!enabled");
        EXPECT_EQ(slider.styleSheet(), expected) << c.value;
    }
    slider.setValue(0);
    EXPECT_EQ(slider.styleSheet(),
              QStringLiteral("#sliderBrightness::groove:horizontal:enabled{ background: #2D4C74; }"
                             "#sliderBrightness::groove:horizontal:!enabled{ background: #2D4C74; }"));
    // Both hover colours add a third piece.
    slider.setProperty("bgColorHover", QStringLiteral("#111111"));
    // One hover colour alone adds nothing; the count stays at the enabled and disabled rules.
    EXPECT_EQ(slider.styleSheet().count(QStringLiteral("groove")), 2);
    slider.setProperty("fillColorHover", QStringLiteral("#222222"));
    EXPECT_TRUE(slider.styleSheet().endsWith(QStringLiteral(":hover{ background: #111111; }")));
}

TEST(ClickSliderTest, TheFillTypeChoosesTheGrooveStyle)
{
    ClickSlider plain;
    plain.setValue(30);
    EXPECT_TRUE(plain.styleSheet().isEmpty());

    ClickSlider custom;
    // Set before the negative minimum, which would otherwise switch the slider to the centre fill.
    custom.setProperty(ClickSlider::SLIDER_FILL_TYPE_TAG, QStringLiteral("custom"));
    custom.setMinimum(-10);
    custom.setValue(5);
    EXPECT_TRUE(custom.styleSheet().isEmpty());

    ClickSlider otherCase;
    // The tag is compared with its case, so this spelling does not count as custom and is
    // replaced.
    otherCase.setProperty(ClickSlider::SLIDER_FILL_TYPE_TAG, QStringLiteral("Custom"));
    otherCase.setMinimum(-10);
    EXPECT_EQ(otherCase.property(ClickSlider::SLIDER_FILL_TYPE_TAG).toString(), QStringLiteral("center"));

    // A maximum of 0 with a negative value clamps both stops to 0.
    ClickSlider empty;
    empty.setObjectName(QStringLiteral("sliderBrightness"));
    empty.setMinimum(-10);
    empty.setMaximum(0);
    empty.setValue(-5);
    // In the pattern for values below the centre both %4 and %5 are 0 here, so the fill starts at
    // the left edge.
    EXPECT_TRUE(
        empty.styleSheet().contains(QStringLiteral("stop:0 #2D4C74, stop:0 #2D4C74, stop:0 #00C4FF")));
}

TEST(ClickSliderTest, AWheelGestureStartsOnceAndEndsOnLeaveOrDrawerLock)
{
    Testing::BusProbe workspace;
    workspace.ListenTo(SET_WORKSPACE_FOCUS);
    Testing::BusProbe drawer;
    drawer.EmitOn(CORE_DRAWER_LOCK);
    ClickSlider slider;
    slider.setRange(0, 100);
    slider.setValue(50);
    QSignalSpy pressed(&slider, &ClickSlider::sliderPressedBeforeChanged);
    QSignalSpy finished(&slider, &ClickSlider::wheelFinished);
    // Three notches are one gesture: the workspace channel hears one message and one press is
    // reported, unlike the spin box of the slider widget, which starts with each notch.
    for (int notch = 0; notch < 3; ++notch)
        SendWheel(&slider);
    EXPECT_EQ(workspace.received, std::vector<bool>{true});
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(slider.WheelInProcess());
    emit drawer.boolSignal(false);
    EXPECT_TRUE(slider.WheelInProcess());
    SendPlain(&slider, QEvent::Leave);
    SendPlain(&slider, QEvent::Leave);
    EXPECT_EQ(finished.count(), 1);

    SendWheel(&slider);
    emit drawer.boolSignal(true);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(pressed.count(), 2);
}

TEST(ClickSliderTest, AWheelNotchAtAnEndIsKeptFromTheParent)
{
    // Qt passes a wheel event that is not accepted on to the parent, which might scroll. The
    // slider stands at its maximum, so one of the two directions cannot move it, and it must still
    // take the event.
    for (const int delta : {120, -120}) {
        ClickSlider slider;
        slider.setRange(0, 10);
        slider.setValue(10);
        EXPECT_TRUE(SendWheel(&slider, delta)) << delta;
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
