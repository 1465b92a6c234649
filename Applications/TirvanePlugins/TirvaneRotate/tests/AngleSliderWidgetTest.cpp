// The straighten control: the angle of every slider position, the slider following typed angles, angles
// set without a signal, and the spin box's keys.
#include <TirvaneRotate/UI/AngleSliderWidget.h>
#include <TirvaneRotate/UI/AngleSpinBox.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace {

// Fixes the curve at its ends, its middle and around 50, on both sides of zero. From 0 to 50 a
// step averages 0.1 degree, while the single step from 50 to 51 is already 0.34.
TEST(AngleSliderWidget, EveryPositionHasItsAngle)
{
    struct Case
    {
        int position;
        double angle;
        // Set for each case, because some expected angles are rounded: -32.52 is checked to 0.01,
        // the exact 5.0 to 1e-12.
        double tolerance;
    };
    const Case cases[] = {{-100, -45.0, 1e-12},  {-90, -32.52, 0.01}, {-75, -18.4375, 1e-9},
                          {-51, -5.34038, 1e-5}, {-50, -5.0, 1e-12},  {0, 0.0, 1e-12},
                          {25, 2.5, 1e-12},      {50, 5.0, 1e-12},    {51, 5.34038, 1e-5},
                          {55, 6.8475, 1e-4},    {75, 18.4375, 1e-9}, {99, 43.63062, 1e-5},
                          {100, 45.0, 1e-12}};
    for (const Case& c : cases)
        EXPECT_NEAR(AngleSliderWidget::AngleOfPosition(c.position), c.angle, c.tolerance) << c.position;
    // Each of the 200 steps must raise the angle, so no two positions share one.
    for (int position = -100; position < 100; ++position)
        EXPECT_LT(AngleSliderWidget::AngleOfPosition(position),
                  AngleSliderWidget::AngleOfPosition(position + 1));
    // The conversion itself does not clamp: 46 degrees lands past the slider's end. SetAngle does
    // the limiting, as the next test shows.
    EXPECT_EQ(AngleSliderWidget::PositionOfAngle(46.0), 101);
}

TEST(AngleSliderWidget, TheSliderFollowsTheTypedAngleAndBothReportIt)
{
    AngleSliderWidget widget;
    widget.SetConstraint(-100, 100);
    QSignalSpy changes(&widget, &AngleSliderWidget::angleChanging);
    auto* spinBox = widget.findChild<AngleSpinBox*>(QStringLiteral("spinBox"));
    auto* slider = widget.findChild<QSlider*>(QStringLiteral("slider"));
    ASSERT_NE(spinBox, nullptr);
    ASSERT_NE(slider, nullptr);
    struct Case
    {
        double typed;
        int position;
    };
    // Position 55 is 6.8475 degrees, so 7.0 falls between positions and goes to 56. The signal
    // must still carry the typed 7.0, and come only once although the slider moved too.
    for (const Case& c : {Case{7.0, 56}, Case{2.5, 25}, Case{-1.5, -15}}) {
        changes.clear();
        spinBox->setValue(c.typed);
        EXPECT_EQ(slider->value(), c.position) << c.typed;
        ASSERT_EQ(changes.count(), 1) << c.typed;
        EXPECT_DOUBLE_EQ(changes.at(0).at(0).toDouble(), c.typed);
    }
    changes.clear();
    // Position 75 is 18.4375 degrees; the box's one decimal makes it 18.4, and the signal reports
    // that rounded value.
    slider->setValue(75);
    EXPECT_DOUBLE_EQ(widget.Angle(), 18.4);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_DOUBLE_EQ(changes.at(0).at(0).toDouble(), 18.4);

    changes.clear();
    // An angle set from code is limited to 45 and moves both controls without a signal, which
    // RotateToolsWidget depends on when it copies the document's angle back.
    widget.SetAngle(46.0);
    EXPECT_EQ(widget.SliderPosition(), 100);
    EXPECT_DOUBLE_EQ(widget.Angle(), 45.0);
    widget.SetAngle(7.0);
    EXPECT_EQ(widget.SliderPosition(), 56);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(widget.GetValueText(), QString::fromUtf8("7.0\u00b0"));
}

TEST(AngleSpinBox, ThePlusKeyIsSwallowedAndTheMinusKeyTyped)
{
    AngleSliderWidget widget;
    widget.SetConstraint(-100, 100);
    widget.show();
    auto* spinBox = widget.findChild<AngleSpinBox*>(QStringLiteral("spinBox"));
    auto* edit = spinBox->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    spinBox->setFocus();
    // Selecting everything means a typed character replaces the old text, so an accepted plus sign
    // would be visible in the edit.
    edit->selectAll();
    QTest::keyClick(spinBox, Qt::Key_Plus);
    EXPECT_FALSE(edit->text().contains(QLatin1Char('+')));
    edit->selectAll();
    QTest::keyClicks(spinBox, QStringLiteral("-3"));
    // Return commits the typed text before the value is read.
    QTest::keyClick(spinBox, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(spinBox->value(), -3.0);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
