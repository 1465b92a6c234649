// The text warp section: the sliders of each kind and their ranges, what moving them writes into the
// record, the reset, and the wave variants.
#include <TirvaneText/UI/TextTransformationFrame.h>
#include <TirvaneText/UI/WaveSelectionWidget.h>

#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>

#include <EditCore/Shapes/TextInfo.h>

#include <QApplication>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// Drives a real frame through its child widgets, found by object name, and checks both the sliders
// shown and the values stored in one shared record. The constructor hands the frame a pointer to
// that record, so a slider move made in a test can be read back from the record directly. Clicking
// a kind's button builds its sliders, so a test clicks first and looks the slider up afterwards. A
// pointer from an earlier lookup may no longer belong to the shown kind after another click.
class TextTransformationFrameTest : public ::testing::Test
{
protected:
    TextTransformationFrameTest() : record(DovizIded::IToolsId::Text) { frame.SetupTransformations(&record); }

    QToolButton* Button(const char* name) const
    {
        return frame.findChild<QToolButton*>(QString::fromLatin1(name));
    }
    LinearConversionSlider* Slider(const char* name) const
    {
        // Gives null when no such slider exists under the frame at the moment, which the tests use
        // to tell which kind is shown.
        return frame.findChild<LinearConversionSlider*>(QString::fromLatin1(name));
    }
    // Moves a slider as the user does, by its integer position.
    static void Move(LinearConversionSlider* slider, int position)
    {
        // Goes through the inner QSlider so that its change signal runs the conversion to the real
        // value. Setting the position it already has emits nothing, so a move must differ from the
        // current position to count.
        slider->findChild<QSlider*>()->setValue(position);
    }
    // The (integer minimum, real minimum, integer maximum, real maximum) of a slider, read at its ends.
    static void ExpectRange(LinearConversionSlider* slider, int low, double lowValue, int high,
                            double highValue)
    {
        QSlider* inner = slider->findChild<QSlider*>();
        EXPECT_EQ(inner->minimum(), low);
        EXPECT_EQ(inner->maximum(), high);
        // Blocks the outer slider only: the inner one still emits, while the outer slider's own
        // signals stay silent as the ends are visited.
        const QSignalBlocker blocker(slider);
        inner->setValue(low);
        EXPECT_NEAR(slider->GetValue(), lowValue, 1e-9);
        inner->setValue(high);
        EXPECT_NEAR(slider->GetValue(), highValue, 1e-9);
    }

    // Declared before the frame, so it is destroyed after it and the pointer the frame was given
    // stays valid for the frame's whole life.
    DovizIded::TextInfo record;
    TextTransformationFrame frame;
};

TEST_F(TextTransformationFrameTest, EachKindShowsItsSlidersWithTheirRanges)
{
    // Positions map linearly to values: 200 steps over -3 to 3 make 0.03 a step for horizontal
    // shear, and one step of rotation is one degree. Shear and perspective appear twice because
    // their buttons show two sliders, so the second click on the same button must still leave a
    // slider to find.
    const struct
    {
        const char* button;
        const char* slider;
        int low;
        double lowValue;
        int high;
        double highValue;
    } cases[] = {{"rotateTextToolButton", "sliderRotationAngle", -180, -180, 180, 180},
                 {"rotateLettersToolButton", "sliderDirectionAngle", -180, -180, 180, 180},
                 {"waveButton", "sliderWaveStrength", -100, -1, 100, 1},
                 {"shearToolButton", "sliderHorizontalShear", -100, -3, 100, 3},
                 {"shearToolButton", "sliderVerticalShear", -100, -2, 100, 2},
                 {"perspectiveToolButton", "sliderHorizontalPerspective", -100, -89, 100, 89},
                 {"perspectiveToolButton", "sliderVerticalPerspective", -100, -89, 100, 89}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        Button(c.button)->click();
        LinearConversionSlider* slider = Slider(c.slider);
        // Ends the test on a missing slider, before ExpectRange would dereference it.
        ASSERT_NE(slider, nullptr);
        ExpectRange(slider, c.low, c.lowValue, c.high, c.highValue);
    }
}

TEST_F(TextTransformationFrameTest, ShearWritesTheRecordPerStepAndPerspectiveReplacesItsSliders)
{
    QSignalSpy changing(&frame, &TextTransformationFrame::sliderValueChanging);
    QSignalSpy finished(&frame, &TextTransformationFrame::sliderValueChangeFinished);
    QSignalSpy replaced(&frame, &TextTransformationFrame::transformTypeChanged);
    Button("shearToolButton")->click();
    LinearConversionSlider* vertical = Slider("sliderVerticalShear");
    ASSERT_NE(vertical, nullptr);
    // Three different positions give three change signals, with vertical shear going 1.96, 1.98,
    // 2.0 at 0.02 a step.
    for (int position = 98; position <= 100; ++position)
        Move(vertical, position);
    EXPECT_DOUBLE_EQ(record.RenderingSettings().shear.Y, 2.0);
    EXPECT_EQ(changing.count(), 3);
    // Setting positions in code involves no mouse release, so the end of the drag is emitted by
    // hand. The total of 1 also shows that the three moves announced no finish themselves.
    emit vertical->valueChangeFinished();
    EXPECT_EQ(finished.count(), 1);

    // Delivers the notice still queued from the Shear click before the spy is cleared; otherwise
    // it would be counted together with the one for perspective.
    QApplication::processEvents();
    replaced.clear();
    Button("perspectiveToolButton")->click();
    // The choice replaced the sliders; the notice comes once the event loop runs again.
    EXPECT_EQ(Slider("sliderVerticalShear"), nullptr);
    EXPECT_NE(Slider("sliderVerticalPerspective"), nullptr);
    EXPECT_EQ(replaced.count(), 0);
    QApplication::processEvents();
    EXPECT_EQ(replaced.count(), 1);
}

TEST_F(TextTransformationFrameTest, AfterAResetEveryKindStartsAtZeroUntilTheNextRecord)
{
    // Every kind checked below gets a nonzero value in the record, so a slider at 0 can only come
    // from the reset and not from the record.
    record.position.angle = 45;
    record.RenderingSettings().letterAngle = 30;
    record.RenderingSettings().shear.X = 1.5;
    record.RenderingSettings().projection.Y = 20;
    record.RenderingSettings().deformationStrength = 0.5;
    record.RenderingSettings().deformationType = 3;
    frame.ResetTransformations();
    const struct
    {
        const char* button;
        const char* slider;
    } cases[] = {{"rotateTextToolButton", "sliderRotationAngle"},
                 {"rotateLettersToolButton", "sliderDirectionAngle"},
                 {"waveButton", "sliderWaveStrength"},
                 {"shearToolButton", "sliderHorizontalShear"},
                 {"perspectiveToolButton", "sliderVerticalPerspective"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        Button(c.button)->click();
        EXPECT_DOUBLE_EQ(Slider(c.slider)->GetValue(), 0.0);
    }
    // Perspective was the last kind clicked, so its sliders are still shown and take the record's
    // value here. That value is still 20: neither the reset nor the clicks wrote over it.
    frame.SetupTransformations(&record);
    // One step is 0.89, so 20 itself has no position: 22 gives 19.58 and 23 gives 20.47, both
    // within one step.
    EXPECT_NEAR(Slider("sliderVerticalPerspective")->GetValue(), 20, 89.0 / 100);
}

TEST_F(TextTransformationFrameTest, TheWaveVariantsRenameTheSliderAndTheFirstMoveSetsTheirDeformation)
{
    record.RenderingSettings().deformationType = 3;
    record.RenderingSettings().deformationStrength = 0.5;
    Button("circleButton")->click();
    LinearConversionSlider* strength = Slider("sliderWaveStrength");
    ASSERT_NE(strength, nullptr);
    // A new slider starts at the record's strength; a record shown later with another variant's
    // deformation shows 0.
    frame.SetupTransformations(&record);
    // The record holds type 3 while the circle variant uses type 1, so the stored 0.5 is not taken
    // as this variant's strength.
    EXPECT_DOUBLE_EQ(strength->GetValue(), 0.0);
    // Starting from 0, position 50 is a real change and is written as 50 / 100 = 0.5, together
    // with the type.
    Move(strength, 50);
    EXPECT_EQ(record.RenderingSettings().deformationType, 1);
    EXPECT_DOUBLE_EQ(record.RenderingSettings().deformationStrength, 0.5);

    // A full copy, so the comparison in the loop shows that choosing a variant writes nothing
    // until its slider is moved.
    const DovizIded::TextInfo before = record;
    // The circle comes last on purpose: the check of the main wave button below expects it to be
    // the variant remembered.
    const struct
    {
        const char* button;
        const char* name;
    } variants[] = {{"fishEyeButton", "fishEyeSliderName"},
                    {"waveButton", "waveSliderName"},
                    {"circleButton", "arcSliderName"}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.button);
        Button(v.button)->click();
        EXPECT_EQ(Slider("sliderWaveStrength")->accessibleName(), QString::fromLatin1(v.name));
        EXPECT_TRUE(record == before);
    }

    // The main wave button repeats the last variant; Shear unchecks it.
    auto* wave = frame.findChild<WaveSelectionWidget*>(QStringLiteral("waveToolButton"));
    // Also takes the strength slider away, so finding it again below proves that the click on the
    // main button rebuilt it.
    Button("shearToolButton")->click();
    EXPECT_FALSE(wave->isChecked());
    wave->click();
    EXPECT_TRUE(Button("circleButton")->isChecked());
    EXPECT_NE(Slider("sliderWaveStrength"), nullptr);
    EXPECT_EQ(wave->GetCurrentWaveType(), WaveSelectionWidget::Circle);
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
