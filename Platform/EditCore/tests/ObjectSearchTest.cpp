#include "DocumentTestSupport.h"

#include "Paint/MaskOps.h"
#include "Paint/StrokeRaster.h"

#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <thread>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

constexpr int WIDTH = 480;
constexpr int HEIGHT = 360;

// A white disc on a dark ground with a little grain, larger than the quick search's copy.
SP<Proc::IDataVideo> DiscPicture()
{
    SP<Proc::IDataVideo> picture = MakePicture(WIDTH, HEIGHT);
    cv::Mat pixels = PixelsOf(*picture);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels.at<cv::Vec4b>(y, x) =
                cv::Vec4b(static_cast<std::uint8_t>(40 + (x * 7 + y * 13) % 23),
                          static_cast<std::uint8_t>(50 + (x * 3 + y * 5) % 19), 60, 255);
    cv::circle(pixels, cv::Point(WIDTH / 3, HEIGHT / 2), 90, cv::Scalar(235, 235, 235, 255), cv::FILLED);
    return picture;
}

SP<SettingsBrush> Brush(std::uint8_t index)
{
    SP<SettingsBrush> brush(new SettingsBrush());
    brush->SetSize(12);
    brush->SetTargetIndex(index);
    return brush;
}

void Stroke(IDovizIdedDrawer& drawer, const SP<ISettingsPainter>& painter, std::uint8_t index, cv::Point from,
            cv::Point to)
{
    drawer.SetBrush(Brush(index));
    drawer.SetSettingsPainter(painter, nullptr);
    drawer.PaintStart(from.x, from.y);
    drawer.Paint((from.x + to.x) / 2, (from.y + to.y) / 2);
    drawer.PaintStop(to.x, to.y, false);
}

void MarkObject(IDovizIdedDrawer& drawer)
{
    Stroke(drawer, SettingsPainterSelBrushForegroundRemoveBackground::Create(),
           BrushConstants::INDEX_SELECT_FOREGROUND, {WIDTH / 3 - 40, HEIGHT / 2},
           {WIDTH / 3 + 40, HEIGHT / 2});
}

void MarkBackground(IDovizIdedDrawer& drawer, int x)
{
    Stroke(drawer, SettingsPainterSelBrushBackgroundRemoveBackground::Create(),
           BrushConstants::INDEX_SELECT_BACKGROUND, {x, 20}, {x, HEIGHT - 20});
}

// Waits (a minute at most) until the document holds the given number of steps.
bool WaitForSteps(IDovizIdedDrawer& drawer, unsigned steps)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (drawer.GetStepCount() < steps && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return drawer.GetStepCount() >= steps;
}

// The selection the full search finds from the marks of a mask.
cv::Mat FullSearch(const Proc::IDataVideo& picture, const SP<Proc::IDataVideo>& marks)
{
    cv::Mat mask = MaskOps::View(*marks).clone();
    StrokeRaster::FindObject(PixelsOf(picture), mask);
    return mask;
}

bool Same(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && cv::countNonZero(a != b) == 0;
}

// A document of the disc picture with the object marked: `marked` steps.
class ObjectSearchTest : public ::testing::Test
{
protected:
    ObjectSearchTest()
    {
        MarkObject(drawer);
        marked = drawer.GetStepCount();
    }

    const SP<Proc::IDataVideo> picture = DiscPicture();
    DocumentFixture f{picture};
    IDovizIdedDrawer& drawer = f.Drawer();
    unsigned marked = 0;
};

// A stroke of the background-removal brushes shows the object found on a reduced copy at once; the search
// on the full copy follows as a step of the same undo group and replaces it.
TEST_F(ObjectSearchTest, TheQuickSelectionIsReplacedByTheFullSearchsInOneUndoStep)
{
    const std::uint32_t objectOnly = Checksum(*drawer.GetSelectionMask(-1));

    MarkBackground(drawer, WIDTH - 30);
    ASSERT_EQ(drawer.GetStepCount(), marked + 1) << "the quick search's selection is a step at once";
    const SP<Proc::IDataVideo> quick = drawer.GetSelectionMask(-1);
    ASSERT_TRUE(quick);
    EXPECT_GT(cv::countNonZero(MaskOps::View(*quick) == BrushConstants::INDEX_SELECT_FOUND), 0)
        << "the quick search found the object";

    ASSERT_TRUE(WaitForSteps(drawer, marked + 2)) << "the full search never followed";
    const SP<Proc::IDataVideo> full = drawer.GetSelectionMask(-1);
    EXPECT_TRUE(Same(MaskOps::View(*full), FullSearch(*picture, quick)))
        << "the selection is the full search's";
    EXPECT_FALSE(Same(MaskOps::View(*full), MaskOps::View(*quick))) << "the reduced copy's selection stayed";

    // One undo takes the whole stroke back; one redo brings the full search's selection.
    f.Undo().Undo();
    EXPECT_EQ(drawer.GetStepCount(), marked);
    EXPECT_EQ(Checksum(*drawer.GetSelectionMask(-1)), objectOnly);
    f.Undo().Redo();
    EXPECT_EQ(drawer.GetStepCount(), marked + 2);
    EXPECT_TRUE(Same(MaskOps::View(*drawer.GetSelectionMask(-1)), MaskOps::View(*full)));
}

// The step of a stroke holds the quick search's selection of its marks, and its record the box of that
// selection's marked pixels, as a scan of the whole mask gives them.
TEST_F(ObjectSearchTest, AStrokesStepHoldsTheQuickSelectionOfItsMarksWithItsBox)
{
    MarkBackground(drawer, WIDTH - 30);
    ASSERT_TRUE(WaitForSteps(drawer, marked + 2)) << "the full search never followed";
    for (const int step : {static_cast<int>(marked), static_cast<int>(marked) + 1}) {
        SCOPED_TRACE(step);
        const SP<Proc::IDataVideo> mask = drawer.GetSelectionMask(step);
        ASSERT_TRUE(mask);
        const MaskInfo box = MaskOps::BoundingBox(MaskOps::View(*mask));
        const MaskInfo::MaskInfoEx record = drawer.GetMaskInfo(step);
        EXPECT_EQ(record.GetXRange(), box.GetXRange());
        EXPECT_EQ(record.GetYRange(), box.GetYRange());
    }
    const SP<Proc::IDataVideo> quick = drawer.GetSelectionMask(static_cast<int>(marked) + 1);
    cv::Mat expected = MaskOps::View(*quick).clone();
    StrokeRaster::DropFound(expected);
    const cv::Mat search = StrokeRaster::SearchImage(PixelsOf(*picture), StrokeRaster::OBJECT_SEARCH_EXTENT);
    StrokeRaster::FindObjectOn(StrokeRaster::SearchImage(search, StrokeRaster::QUICK_SEARCH_EXTENT),
                               expected);
    EXPECT_TRUE(Same(MaskOps::View(*quick), expected));
    EXPECT_GT(cv::countNonZero(expected == BrushConstants::INDEX_SELECT_FOUND), 0);
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOUND}));
}

// A stroke begun while the full search of the stroke before runs supersedes it: that search's selection
// never becomes a step, and the document ends with the full search of all the marks.
TEST_F(ObjectSearchTest, AStrokeWhileTheFullSearchRunsSupersedesIt)
{
    MarkBackground(drawer, WIDTH - 30);
    MarkBackground(drawer, WIDTH - 60);
    ASSERT_EQ(drawer.GetStepCount(), marked + 2) << "each stroke's quick selection is a step at once";
    const SP<Proc::IDataVideo> quick = drawer.GetSelectionMask(-1);

    ASSERT_TRUE(WaitForSteps(drawer, marked + 3)) << "the full search of the last stroke never followed";
    // A superseded search would add its step after this one.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(drawer.GetStepCount(), marked + 3);
    EXPECT_TRUE(Same(MaskOps::View(*drawer.GetSelectionMask(-1)), FullSearch(*picture, quick)));
    f.Undo().Undo();
    EXPECT_EQ(drawer.GetStepCount(), marked + 1) << "the last stroke is one undo step";
}

// A search whose stroke was undone before it finished is dropped: the undo stays.
TEST_F(ObjectSearchTest, AnUndoBeforeTheFullSearchEndsDropsIt)
{
    MarkBackground(drawer, WIDTH - 30);
    f.Undo().Undo();
    EXPECT_EQ(drawer.GetStepCount(), marked);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(drawer.GetStepCount(), marked);
    EXPECT_FALSE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
}

// Each stroke changes a copy of the selection before it (made ahead, while the user is between strokes),
// never that selection itself; which marks the selection holds is answered for every step, after undo and
// redo as well; and a stroke after an undo starts from the selection the undo brought back.
TEST_F(ObjectSearchTest, EachStrokeChangesACopyAndTheMarksHeldFollowUndoAndRedo)
{
    const SP<Proc::IDataVideo> objectOnly = drawer.GetSelectionMask(-1);
    ASSERT_TRUE(objectOnly);
    const std::uint32_t objectSum = Checksum(*objectOnly);
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
    EXPECT_FALSE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));

    MarkBackground(drawer, WIDTH - 30);
    ASSERT_TRUE(WaitForSteps(drawer, marked + 2));
    EXPECT_NE(drawer.GetSelectionMask(-1).get(), objectOnly.get());
    EXPECT_EQ(Checksum(*objectOnly), objectSum) << "the step before keeps its selection";
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOUND}));

    f.Undo().Undo();
    EXPECT_EQ(drawer.GetSelectionMask(-1).get(), objectOnly.get());
    EXPECT_FALSE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
    EXPECT_FALSE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOUND}));
    EXPECT_TRUE(drawer.HasMarks({}));
    f.Undo().Redo();
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
    f.Undo().Undo();

    MarkBackground(drawer, WIDTH - 60);
    const cv::Mat after = MaskOps::View(*drawer.GetSelectionMask(-1));
    EXPECT_EQ(after.at<std::uint8_t>(HEIGHT / 2, WIDTH - 60), BrushConstants::INDEX_SELECT_BACKGROUND);
    EXPECT_NE(after.at<std::uint8_t>(HEIGHT / 2, WIDTH - 30), BrushConstants::INDEX_SELECT_BACKGROUND)
        << "the undone stroke's marks came back";
    EXPECT_EQ(Checksum(*objectOnly), objectSum);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
