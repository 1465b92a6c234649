#include "DocumentTestSupport.h"

#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/IStrokeStrategy.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Paint/Strokes/StrokeTable.h"

#include <EditCore/Painters/SettingsPainterSelBrush.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <mutex>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// A painter of a tool to come: its own class, nothing else of its own.
class CrossPainter : public SettingsPainterSelBrush
{
public:
    ISettingsPainter::Ptr Clone() const override { return ISettingsPainter::Ptr(new CrossPainter(*this)); }
};

// Its stroke kind: each point marks its row and its column of the selection with the brush's value.
class CrossStroke : public IStrokeStrategy
{
public:
    explicit CrossStroke(std::uint8_t value) : m_value(value) {}

    Patch Point(IStrokeContext& context, cv::Point point, bool) override
    {
        cv::Mat mask = context.WritableSelection();
        cv::line(mask, {0, point.y}, {mask.cols - 1, point.y}, cv::Scalar(m_value));
        cv::line(mask, {point.x, 0}, {point.x, mask.rows - 1}, cv::Scalar(m_value));
        context.Run().area |= cv::Rect(0, 0, mask.cols, mask.rows);
        Patch patch;
        patch.right = static_cast<std::uint32_t>(mask.cols);
        patch.bottom = static_cast<std::uint32_t>(mask.rows);
        return patch;
    }

private:
    std::uint8_t m_value;
};

cv::Mat MarksOf(const SP<Proc::IDataVideo>& mask)
{
    const Proc::ConstPlane plane = mask->GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes), CV_8UC1,
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride))
        .clone();
}

}  // namespace

// A new stroke kind is one strategy and one table line: its runs go through PaintStart, Paint and
// PaintStop to one selection step, which undo and redo take back and bring again.
TEST(StrokeStrategyTest, ANewStrokeKindIsOneStrategyAndOneTableLine)
{
    static std::once_flag added;
    std::call_once(added, [] {
        StrokeTable::Add(
            StrokeTable::For<CrossPainter>([](const ISettingsPainter&, const SettingsBrush& brush) {
                return std::unique_ptr<IStrokeStrategy>(new CrossStroke(brush.GetTargetIndex()));
            }));
    });

    DocumentFixture f(MakePicture(40, 30));
    IDovizIdedDrawer& drawer = f.Drawer();
    SP<SettingsBrush> brush(new SettingsBrush());
    brush->SetTargetIndex(BrushConstants::INDEX_SELECT_FOREGROUND);
    drawer.SetBrush(brush);
    drawer.SetSettingsPainter(SP<ISettingsPainter>(new CrossPainter()), nullptr);

    const IDovizIdedDrawerPainter::PaintPatch first = drawer.PaintStart(5, 6);
    EXPECT_EQ(first.right, 40u);
    EXPECT_EQ(first.bottom, 30u);
    drawer.Paint(20, 25);
    drawer.PaintStop(30, 10, false);

    ASSERT_EQ(drawer.GetStepCount(), 1u);
    const cv::Mat marks = MarksOf(drawer.GetSelectionMask(-1));
    const std::uint8_t value = BrushConstants::INDEX_SELECT_FOREGROUND;
    for (const cv::Point& p : {cv::Point(0, 6), cv::Point(39, 25), cv::Point(5, 0), cv::Point(30, 29)})
        EXPECT_EQ(marks.at<std::uint8_t>(p), value) << p;
    for (const cv::Point& p : {cv::Point(0, 0), cv::Point(39, 29), cv::Point(10, 15)})
        EXPECT_EQ(marks.at<std::uint8_t>(p), 0) << p;
    EXPECT_EQ(cv::countNonZero(marks), 40 * 3 + 30 * 3 - 9);

    f.Undo().Undo();
    EXPECT_EQ(drawer.GetStepCount(), 0u);
    EXPECT_FALSE(drawer.GetSelectionMask(-1));
    f.Undo().Redo();
    ASSERT_TRUE(drawer.GetSelectionMask(-1));
    EXPECT_EQ(cv::countNonZero(MarksOf(drawer.GetSelectionMask(-1)) != marks), 0);
}

}  // namespace DovizIded
}  // namespace Zelbor
