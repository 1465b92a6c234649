#include "DocumentTestSupport.h"

#include <EditCore/Helpers/MaskFrame.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

constexpr int MAX = PainterConstants::MAX_POS;

// The object removal's brush, whose blender settings (read as its stroke's step is recorded) are handed
// out past a gate once armed: where and when the step is made.
class GatedBrushPainter : public SettingsPainterSelBrush
{
public:
    const Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() const override
    {
        if (armed)
            gate.Pass();
        return SettingsPainterSelBrush::GetBlenderSettingsSetter();
    }
    Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() override
    {
        if (armed)
            gate.Pass();
        return SettingsPainterSelBrush::GetBlenderSettingsSetter();
    }

    mutable Gate gate;
    std::atomic<bool> armed{false};
};

cv::Mat MaskOf(const SP<Proc::IDataVideo>& mask)
{
    const Proc::ConstPlane plane = mask->GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes), CV_8UC1,
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride))
        .clone();
}

TEST(PainterTest, ANewMaskFrameIsEmptyImageSizedAndTheCallersOwn)
{
    DocumentFixture f(MakePicture(40, 30));
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetSelectionMask(MakeMask(40, 30, cv::Rect(1, 1, 5, 5), 255), MaskInfo::MaskInfoEx());
    const unsigned steps = drawer.GetStepCount();

    const SP<Proc::IDataVideo> mask = CoreUtil::CreateMaskFrame(drawer);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetPixelFormat(), Proc::PIX_FMT_GRAY8);
    EXPECT_EQ(mask->GetFrameInfo()->width, 40u);
    EXPECT_EQ(mask->GetFrameInfo()->height, 30u);
    EXPECT_EQ(cv::countNonZero(MaskOf(mask)), 0) << "the selection is not copied into it";
    EXPECT_EQ(drawer.GetStepCount(), steps);
    EXPECT_NE(CoreUtil::CreateMaskFrame(drawer).get(), mask.get());

    // Drawn into and handed to the painter, it becomes the selection as one step.
    {
        const Proc::Plane plane = mask->GetPlane(0);
        plane.data[plane.stride * 20 + 30] = 255;
    }
    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), mask);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    const cv::Mat selection = MaskOf(drawer.GetSelectionMask(-1));
    EXPECT_EQ(cv::countNonZero(selection), 1);
    EXPECT_NE(selection.at<std::uint8_t>(20, 30), 0);
}

TEST(PainterTest, MaskOperationsOnAKnownSelection)
{
    DocumentFixture f(MakePicture(20, 10));
    IDovizIdedDrawer& drawer = f.Drawer();
    EXPECT_FALSE(drawer.HasSelectedArea());
    EXPECT_FALSE(drawer.CanInvertSelection());
    EXPECT_TRUE(drawer.GetSelectionContours(0, 0, 0).empty());

    SP<Proc::IDataVideo> mask =
        MakeMask(20, 10, cv::Rect(2, 2, 6, 4), BrushConstants::INDEX_SELECT_FOREGROUND);
    {
        const Proc::Plane plane = mask->GetPlane(0);
        plane.data[plane.stride * 8 + 15] = BrushConstants::INDEX_SELECT_BACKGROUND;
    }
    drawer.SetSelectionMask(mask, MaskInfo::MaskInfoEx());
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
    EXPECT_FALSE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOUND}));
    EXPECT_TRUE(drawer.CanInvertSelection());
    const MaskInfo::MaskInfoEx record = drawer.GetMaskInfo(-1);
    EXPECT_TRUE(record.GetMask());

    const SP<IMaskContours> foreground = drawer.GetMask({BrushConstants::INDEX_SELECT_FOREGROUND});
    EXPECT_TRUE(foreground->HasArea());
    EXPECT_TRUE(foreground->Contains(2, 2));
    EXPECT_FALSE(foreground->Contains(15, 8));
    EXPECT_EQ(foreground->GetContours(0, 0, 0).size(), 1u);

    // The selection index names the selection as it is: cleared, Restore brings both marks back as one
    // step; undo clears it again, redo brings it back.
    const int index = drawer.GetSelectionIndex();
    EXPECT_NE(index, 0);
    drawer.ClearMask(true);
    EXPECT_EQ(drawer.GetSelectionIndex(), 0);
    const unsigned steps = drawer.GetStepCount();
    drawer.Restore(index);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
    EXPECT_EQ(drawer.GetSelectionIndex(), index);
    f.Undo().Undo();
    EXPECT_FALSE(drawer.HasSelectedArea());
    f.Undo().Redo();
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
    EXPECT_EQ(cv::countNonZero(MaskOf(drawer.GetSelectionMask(-1)) != MaskOf(mask)), 0);

    drawer.InvertMask();
    const cv::Mat inverted = MaskOf(drawer.GetSelectionMask(-1));
    EXPECT_EQ(inverted.at<std::uint8_t>(3, 3), 0);
    EXPECT_NE(inverted.at<std::uint8_t>(0, 0), 0);

    drawer.ChangeSelection(-1);
    EXPECT_EQ(MaskOf(drawer.GetSelectionMask(-1)).at<std::uint8_t>(3, 1), 0) << "shrinking frees the edge";
    EXPECT_NE(MaskOf(drawer.GetSelectionMask(-1)).at<std::uint8_t>(3, 0), 0);

    drawer.ClearMask(true);
    EXPECT_FALSE(drawer.GetSelectionMask(-1));
    EXPECT_FALSE(drawer.HasSelectedArea());
    const unsigned cleared = drawer.GetStepCount();
    drawer.ClearMask(true);
    EXPECT_EQ(drawer.GetStepCount(), cleared) << "clearing nothing adds no step";

    // Inside a run the mask changes belong to the run's one step.
    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.InvertMask();
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetStepCount(), cleared + 1);
    EXPECT_FALSE(drawer.CanInvertSelection()) << "everything is selected";
}

// A selection index stays the name of its selection whatever happened since: other selections, undo,
// the steps that held it dropped by a new edit. Restore brings it back as one step (none when it is the
// selection already); 0 clears; a number that names nothing leaves the selection as it is.
TEST(PainterTest, RestoreBringsBackTheSelectionAnIndexNamed)
{
    DocumentFixture f(MakePicture(20, 10));
    IDovizIdedDrawer& drawer = f.Drawer();
    EXPECT_EQ(drawer.GetSelectionIndex(), 0) << "no selection";

    const SP<Proc::IDataVideo> marks =
        MakeMask(20, 10, cv::Rect(2, 2, 6, 4), BrushConstants::INDEX_SELECT_FOREGROUND);
    {
        const Proc::Plane plane = marks->GetPlane(0);
        plane.data[plane.stride * 8 + 15] = BrushConstants::INDEX_SELECT_BACKGROUND;
    }
    const SP<Proc::IDataVideo> other = MakeMask(20, 10, cv::Rect(10, 0, 5, 5), 255);
    const auto selection = [&drawer] {
        const SP<Proc::IDataVideo> mask = drawer.GetSelectionMask(-1);
        return mask ? MaskOf(mask) : cv::Mat::zeros(10, 20, CV_8UC1);
    };
    const auto same = [](const cv::Mat& a, const cv::Mat& b) { return cv::countNonZero(a != b) == 0; };

    // The marks as a brush made them: restored, they name that brush again.
    const SP<ISettingsPainter> brush = SettingsPainterSelBrush::Create();
    MaskInfo::MaskInfoEx marked;
    marked.SetSettingsPainter(brush);
    drawer.SetSelectionMask(marks, marked);
    const int index = drawer.GetSelectionIndex();
    EXPECT_GT(index, 0);
    EXPECT_EQ(drawer.GetSelectionIndex(), index) << "asked again";
    drawer.SetSelectionMask(other, MaskInfo::MaskInfoEx());
    EXPECT_NE(drawer.GetSelectionIndex(), index);
    EXPECT_NE(drawer.GetSelectionIndex(), 0);

    struct Case
    {
        const char* name;
        // Brings the document to the state Restore starts from.
        std::function<void()> before;
    };
    const std::vector<Case> cases = {
        {"after another selection", [] {}},
        {"after the selection was cleared", [&drawer] { drawer.ClearMask(true); }},
        // Undo before the marks, then a new selection: the steps that held the marks are gone.
        {"after the steps that held it were dropped",
         [&] {
             while (f.Undo().CanUndo())
                 f.Undo().Undo();
             drawer.SetSelectionMask(other, MaskInfo::MaskInfoEx());
             ASSERT_FALSE(f.Undo().CanRedo());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const cv::Mat was = selection();
        const unsigned steps = drawer.GetStepCount();
        drawer.Restore(index);
        EXPECT_EQ(drawer.GetStepCount(), steps + 1);
        EXPECT_TRUE(same(selection(), MaskOf(marks)));
        EXPECT_EQ(drawer.GetMaskInfo(-1).GetSettingsPainter(), brush);
        EXPECT_EQ(drawer.GetSelectionIndex(), index);
        drawer.Restore(index);
        EXPECT_EQ(drawer.GetStepCount(), steps + 1) << "the selection already is that one";
        f.Undo().Undo();
        EXPECT_TRUE(same(selection(), was)) << "undo takes the restored selection back";
        drawer.SetSelectionMask(other, MaskInfo::MaskInfoEx());
    }

    // Numbers that name no selection of the document change nothing; 0 clears.
    const unsigned steps = drawer.GetStepCount();
    for (const int unknown : {index == 1 ? 2 : index - 1, -5}) {
        drawer.Restore(unknown);
        EXPECT_EQ(drawer.GetStepCount(), steps);
        EXPECT_TRUE(same(selection(), MaskOf(other)));
    }
    drawer.Restore(0);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_FALSE(drawer.GetSelectionMask(-1));

    // Inside a run the selection restored belongs to the run's one step.
    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.Restore(index);
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 2);
    EXPECT_TRUE(same(selection(), MaskOf(marks)));

    // The same selection prepared for edge refinement becomes a plain selection again, as one step.
    drawer.PaintStart(MAX, MAX);
    drawer.PaintStop(MAX, MAX, true);
    ASSERT_EQ(drawer.GetMaskInfo(-1).GetBlenderInitializer().GetMaskType(), 1);
    const unsigned prepared = drawer.GetStepCount();
    drawer.Restore(index);
    EXPECT_EQ(drawer.GetStepCount(), prepared + 1);
    EXPECT_EQ(drawer.GetMaskInfo(-1).GetBlenderInitializer().GetMaskType(), 0);
    EXPECT_EQ(drawer.GetMaskInfo(-1).GetSettingsPainter(), brush);
    EXPECT_TRUE(same(selection(), MaskOf(marks)));
}

TEST(PainterTest, AreasFromOutlinesAndTheSelectedImage)
{
    const SP<Proc::IDataVideo> picture = MakePicture(30, 20);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    const SP<IMaskContours> rectangle = drawer.CreateMaskContours(5, 11, 4, 9);
    EXPECT_TRUE(rectangle->Contains(5, 4));
    EXPECT_TRUE(rectangle->Contains(10, 8));
    EXPECT_FALSE(rectangle->Contains(11, 8));
    const SP<const Proc::IDataVideo> area = rectangle->GetAreaImage();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetFrameInfo()->width, 6u);
    EXPECT_EQ(area->GetFrameInfo()->height, 5u);

    const SP<IMaskContours> triangle =
        drawer.CreateMaskContours(IMaskContours::Contour{{0, 0}, {20, 0}, {0, 15}});
    EXPECT_TRUE(triangle->Contains(2, 2));
    EXPECT_FALSE(triangle->Contains(19, 14));

    EXPECT_FALSE(drawer.GetSelectedArea());
    drawer.SetSelectionMask(MakeMask(30, 20, cv::Rect(3, 4, 5, 6), 255), MaskInfo::MaskInfoEx());
    const SP<Proc::IDataVideo> selected = drawer.GetSelectedArea();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->GetFrameInfo()->width, 5u);
    EXPECT_EQ(selected->GetFrameInfo()->height, 6u);
    const SP<Proc::IDataVideo> alpha = drawer.GetAlphaFrame();
    EXPECT_EQ(cv::countNonZero(MaskOf(alpha)), 0);
    EXPECT_EQ(alpha->GetFrameInfo()->width, 30u);
}

// The step of a selection stroke is made off the thread that ends the stroke (the interface's): the release
// returns while the step is being made; what is asked next waits for the step; the step and its undo are
// those of a stroke ended on the caller's thread.
TEST(PainterTest, ASelectionStrokesStepIsMadeOffTheThreadThatEndsIt)
{
    DocumentFixture f(MakePicture(64, 48));
    IDovizIdedDrawer& drawer = f.Drawer();
    const SP<GatedBrushPainter> painter(new GatedBrushPainter());
    SP<SettingsBrush> brush(new SettingsBrush());
    brush->SetSize(8);
    drawer.SetBrush(brush);
    drawer.SetSettingsPainter(painter, nullptr);
    const unsigned steps = drawer.GetStepCount();
    drawer.PaintStart(20, 20);
    drawer.Paint(40, 20);

    painter->gate.Close();
    painter->armed = true;
    std::promise<void> stopped;
    std::future<void> returned = stopped.get_future();
    std::thread ending([&] {
        drawer.PaintStop(MAX, MAX, false);
        stopped.set_value();
    });
    const bool atOnce = returned.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(painter->gate.WaitUntilReached()) << "the step is being made";
    painter->armed = false;
    painter->gate.Open();
    ending.join();
    EXPECT_TRUE(atOnce) << "the release waited for its step";

    EXPECT_EQ(drawer.GetStepCount(), steps + 1) << "asked next, the step is there";
    const SP<Proc::IDataVideo> mask = drawer.GetSelectionMask(-1);
    ASSERT_TRUE(mask);
    const cv::Mat marks = MaskOf(mask);
    EXPECT_NE(marks.at<std::uint8_t>(20, 30), 0);
    EXPECT_EQ(marks.at<std::uint8_t>(40, 30), 0);
    EXPECT_TRUE(drawer.HasMarks({}));
    f.Undo().Undo();
    EXPECT_FALSE(drawer.GetSelectionMask(-1)) << "undone";
    f.Undo().Redo();
    ASSERT_TRUE(drawer.GetSelectionMask(-1));
    EXPECT_EQ(Checksum(*drawer.GetSelectionMask(-1)), Checksum(*mask)) << "redone";
}

// Preparing edge refinement changes neither the pixels nor the history; the record says it is prepared.
TEST(PainterTest, EdgePreparationAddsNoStep)
{
    DocumentFixture f(MakePicture(20, 20));
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetSelectionMask(MakeMask(20, 20, cv::Rect(4, 4, 8, 8), BrushConstants::INDEX_SELECT_FOUND),
                            MaskInfo::MaskInfoEx());
    const unsigned steps = drawer.GetStepCount();
    const std::uint32_t pixels = f.CurrentChecksum();
    drawer.SetSettingsPainter(SettingsPainter::Create(), nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.PaintStop(MAX, MAX, true);
    EXPECT_EQ(drawer.GetStepCount(), steps);
    EXPECT_EQ(f.CurrentChecksum(), pixels);
    EXPECT_EQ(drawer.GetMaskInfo(-1).GetBlenderInitializer().GetMaskType(), 1);
}

// A selection prepared for edge refinement stays prepared on its step, while undo and redo pass it, and
// the steps made from it keep it; a step before it is not prepared.
TEST(PainterTest, APreparedSelectionGoesWithItsStep)
{
    DocumentFixture f(MakePicture(20, 20));
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetSelectionMask(MakeMask(20, 20, cv::Rect(4, 4, 8, 8), BrushConstants::INDEX_SELECT_FOUND),
                            MaskInfo::MaskInfoEx());
    drawer.ApplyEffectsSettings();
    drawer.SetSettingsPainter(SettingsPainter::Create(), nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.PaintStop(MAX, MAX, true);
    const int prepared = drawer.GetCurrentPosition();
    drawer.ApplyEffectsSettings(Package(Shift(4)), {});

    const auto maskType = [&drawer](int step) {
        return drawer.GetMaskInfo(step).GetBlenderInitializer().GetMaskType();
    };
    EXPECT_EQ(maskType(-1), 1) << "the step made from the prepared one";
    EXPECT_EQ(maskType(prepared), 1);
    EXPECT_NE(maskType(prepared - 1), 1);
    f.Undo().Undo();
    EXPECT_EQ(maskType(-1), 1);
    f.Undo().Undo();
    EXPECT_NE(maskType(-1), 1);
    f.Undo().Redo();
    EXPECT_EQ(maskType(-1), 1);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
