// The paint-mode panes of the item pages and the intensity button of the face items.
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/AutomaticallyWidget.h>
#include <TirvaneRetouch/UI/BrushWidget.h>
#include <TirvaneRetouch/UI/ReshapeBrushWidget.h>
#include <TirvaneRetouch/UI/SliderButtonWidget.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

using Modes = BrushWidget::ModeNames;

// The object name, type and caption of a button all follow from its mode, and the buttons keep the
// order in which the modes were given.
TEST(BrushWidgetTest, ButtonsAreNamedAndTypedByTheirModes)
{
    BrushWidget pane(Modes{PaintTools::RETOUCH_LIPSTICK_BRUSH, PaintTools::RETOUCH_LIPSTICK_ERASE});
    const auto buttons = pane.GetButtons();
    // The loop uses the button index to read the two expected rows, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(buttons.size(), 2u);
    const struct
    {
        const char* objectName;
        QString type;
        const char* text;
    } rows[] = {
        {"retouch_lipstick_brush", IControlPane::BRUSH_TYPE, "Brush"},
        {"retouch_lipstick_erase", IControlPane::ERASE_TYPE, "Erase"},
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->objectName(), rows[i].objectName);
        EXPECT_EQ(IControlPane::ButtonType(buttons[i]), rows[i].type);
        EXPECT_EQ(buttons[i]->text(), rows[i].text);
    }
    EXPECT_TRUE(pane.ShowPanel());
    // A pane with just the wrinkle removal mode offers no choice between brushes and asks not to
    // be shown.
    EXPECT_FALSE(BrushWidget(Modes{PaintTools::RETOUCH_WRINKLES_REMOVE}).ShowPanel());
}

TEST(BrushWidgetTest, TheClickedButtonIsActiveAndIsClickedOnlyWhenUnchecked)
{
    BrushWidget pane(Modes{PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH, PaintTools::RETOUCH_SKIN_SMOOTH_ERASE});
    const auto buttons = pane.GetButtons();
    // Before any click the first button counts as the active one.
    EXPECT_EQ(pane.GetActiveControl(), buttons[0]);
    buttons[1]->click();
    EXPECT_EQ(pane.GetActiveControl(), buttons[1]);

    // The spy is attached after the click above, so it counts only what ActivateCurrentControl
    // causes.
    QSignalSpy clicks(buttons[1].data(), &QAbstractButton::clicked);
    pane.ActivateCurrentControl();
    EXPECT_EQ(clicks.count(), 1);
    buttons[1]->setCheckable(true);
    // setChecked emits toggled but not clicked, so the count stays at 1 here. The next call finds
    // the button checked and must not click it again, which leaves the count at 1.
    buttons[1]->setChecked(true);
    pane.ActivateCurrentControl();
    EXPECT_EQ(clicks.count(), 1);

    // Resetting goes back to the first button although the second was clicked last; the reshape
    // pane below behaves differently.
    pane.ResetActiveControl();
    EXPECT_EQ(pane.GetActiveControl(), buttons[0]);
}

TEST(ReshapeBrushWidgetTest, EachBrushReadsItsOwnName)
{
    ReshapeBrushWidget pane(Modes{PaintTools::RETOUCH_BRUSH_FINGER, PaintTools::RETOUCH_BRUSH_FAT,
                                  PaintTools::RETOUCH_BRUSH_SLIM});
    const auto buttons = pane.GetButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // The captions stand in the order of the modes, so the fat brush reads as enlarging and the
    // slim brush as shrinking.
    const char* const names[] = {"Finger brush", "Enlarge brush", "Shrink brush"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), names[i]);
        EXPECT_EQ(buttons[i]->toolTip(), names[i]);
    }
    // A change of language keeps them apart.
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns and does not take ownership, so an event on
    // the stack is fine and the texts can be checked right away.
    QCoreApplication::sendEvent(&pane, &change);
    EXPECT_EQ(buttons[1]->text(), names[1]);
    EXPECT_EQ(buttons[2]->objectName(), "retouch_brush_slim");
    EXPECT_EQ(pane.findChild<QLabel*>("brushCaptionLabel")->text(), "Reshape tools:");

    buttons[2]->click();
    // Unlike BrushWidget, this pane keeps the clicked brush through a reset: the third button
    // stays active instead of the first.
    pane.ResetActiveControl();
    EXPECT_EQ(pane.GetActiveControl(), buttons[2]);
}

TEST(AutomaticallyWidgetTest, TheAutomaticButtonWaitsForTheLibrary)
{
    const struct
    {
        const std::string& item;
        const std::string& mode;
        const char* text;
    } rows[] = {
        {IRetouchNames::GLARE_REMOVE, PaintTools::RETOUCH_GLARE_REMOVE, "Unglare automatically"},
        {IRetouchNames::RED_EYES, PaintTools::RETOUCH_REDEYE_BRUSH, "Remove automatically"},
    };
    const QString waiting = "Please wait while recognition library is being downloaded";
    for (const auto& row : rows) {
        AutomaticallyWidget pane(row.item, Modes{row.mode});
        // The pane is shown even with a single manual mode, as it also carries the automatic
        // button.
        EXPECT_TRUE(pane.ShowPanel());
        auto* automatic = pane.findChild<QToolButton*>("processAutomaticallyButton");
        ASSERT_NE(automatic, nullptr);
        EXPECT_EQ(automatic->text(), row.text);
        EXPECT_FALSE(automatic->isEnabled());
        EXPECT_EQ(automatic->toolTip(), waiting);
        // A search without a name returns the first label found, so another label placed ahead of
        // the caption would break this check.
        EXPECT_EQ(pane.findChild<QLabel*>()->text(), "Manual mode");

        QSignalSpy processed(&pane, &AutomaticallyWidget::processAutomatically);
        // The button has to be enabled before the click, because Qt ignores click() on a disabled
        // button and the spy would stay at 0.
        pane.SetButtonEnabled(true);
        EXPECT_TRUE(automatic->toolTip().isEmpty());
        automatic->click();
        EXPECT_EQ(processed.count(), 1);
        pane.SetButtonEnabled(false);
        EXPECT_EQ(automatic->toolTip(), waiting);

        // The manual mode stays reachable.
        QSignalSpy manual(pane.GetButtons().front().data(), &QAbstractButton::clicked);
        // The automatic button is disabled again at this point, yet the manual button still
        // receives its click.
        pane.ActivateCurrentControl();
        EXPECT_EQ(manual.count(), 1);

        // A failed download ends the wait: the tool tip names the missing library, until it arrives.
        pane.SetMissingLibrary("FaceDetectionDLib");
        EXPECT_EQ(automatic->toolTip(),
                  "The face recognition library FaceDetectionDLib is missing: it could not be downloaded.");
        // An empty name clears the missing library, and the still disabled button goes back to the
        // waiting text.
        pane.SetMissingLibrary(QString());
        EXPECT_EQ(automatic->toolTip(), waiting);
    }
}

TEST(SliderButtonWidgetTest, AClickReportsTheValueOnceAndConstraintsReportNothing)
{
    SliderButtonWidget widget;
    auto* button = widget.findChild<QToolButton*>("sliderButton");
    auto* slider = widget.findChild<QSlider*>("intensitySlider");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(button->text(), "show slider");
    EXPECT_EQ(button->toolTip(), "Click for face detection");
    EXPECT_EQ(widget.findChild<QLabel*>("label")->text(), "Intensity");
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 50);

    QSignalSpy changing(&widget, &SliderButtonWidget::valueChanging);
    QSignalSpy finished(&widget, &SliderButtonWidget::valueChangeFinished);
    button->click();
    // One click on the button sends the current value 50 once through valueChanging and ends with
    // a single valueChangeFinished.
    ASSERT_EQ(changing.count(), 1);
    EXPECT_EQ(changing.front().front().toInt(), 50);
    EXPECT_EQ(finished.count(), 1);
    // The page is read as a property through QWidget, so the test needs no concrete stack type.
    // The click has switched it from the button's page 0 to page 1.
    EXPECT_EQ(widget.findChild<QWidget*>("stackedWidget")->property("currentIndex").toInt(), 1);

    // The value 50 lies below the new minimum and is raised to 60, but valueChanging stays at one
    // report: a limit is not a change made by the user.
    widget.SetConstraint(60, 90);
    EXPECT_EQ(slider->value(), 60);
    EXPECT_EQ(changing.count(), 1);
    // The value 70 lies within 60 to 90 and, unlike the constraint, is reported, which brings the
    // count to 2.
    widget.SetValue(70);
    EXPECT_EQ(changing.count(), 2);
    widget.ActivateButton();
    EXPECT_EQ(widget.findChild<QWidget*>("stackedWidget")->property("currentIndex").toInt(), 0);
    // The accessible name replaces the "show slider" caption on the button.
    widget.setAccessibleName("Eyes");
    EXPECT_EQ(button->text(), "Eyes");
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
