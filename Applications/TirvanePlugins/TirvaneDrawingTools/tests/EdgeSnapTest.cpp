// The magnetic lasso's edge search on small generated pictures: reach, the strongest step across the
// way in any plane, borders and corners, and a way that lies off the picture.
#include "DrawingToolsTestSupport.h"

#include "DrawingTools/LassoMagnetic/EdgeSnap.h"

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

// A planar three-plane picture whose sample of plane k at (x, y) is value(k, x, y).
SP<Proc::IDataVideo> Picture(int width, int height, const std::function<int(int, int, int)>& value)
{
    Tirvane::Testing::StartRuntime();
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<Proc::IDataVideo> frame =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GBRP, &info);
    for (int k = 0; k < 3; ++k) {
        const Proc::Plane plane = frame->GetPlane(k);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                *plane.GetOffsetPtr(std::uint32_t(x), std::uint32_t(y)) = std::uint8_t(value(k, x, y));
    }
    return frame;
}

// 40 x 40, dark left of x = 20 and bright from it on, in the second plane only.
SP<Proc::IDataVideo> VerticalEdge()
{
    return Picture(40, 40, [](int k, int x, int) { return k == 1 && x >= 20 ? 200 : 0; });
}

TEST(EdgeSnapTest, NextPointFollowsTheStrongestStepAcrossTheWay)
{
    const SP<Proc::IDataVideo> edge = VerticalEdge();
    const SP<Proc::IDataVideo> flat = Picture(40, 40, [](int, int, int) { return 90; });
    struct Case
    {
        const char* what;
        const Proc::IDataVideo* frame;
        QPoint from, cursor;
        double reach;
        std::optional<QPoint> expected;
        bool offImage;
    };
    const Case cases[] = {
        {"cursor within reach", edge.get(), {10, 10}, {15, 10}, 10.0, std::nullopt, false},
        {"cursor exactly at reach", flat.get(), {10, 10}, {20, 10}, 10.0, QPoint(15, 10), false},
        {"the last dark pixel before the edge", edge.get(), {18, 5}, {18, 35}, 8.0, QPoint(19, 20), false},
        {"a flat picture keeps the halfway point", flat.get(), {10, 5}, {10, 35}, 8.0, QPoint(10, 20), false},
        {"the left border holds the point", flat.get(), {2, 5}, {2, 35}, 8.0, QPoint(0, 20), false},
        {"the corner the halfway point lies beyond",
         flat.get(),
         {6, 6},
         {-30, -30},
         8.0,
         QPoint(0, 0),
         false},
        {"a way above the picture", flat.get(), {10, -30}, {30, -30}, 8.0, QPoint(20, -30), true},
    };
    for (const Case& c : cases) {
        const std::optional<EdgeSnap::Step> step = EdgeSnap(*c.frame).Next(c.from, c.cursor, c.reach);
        ASSERT_EQ(step.has_value(), c.expected.has_value()) << c.what;
        if (!step)
            continue;
        EXPECT_EQ(step->point, *c.expected) << c.what;
        EXPECT_EQ(step->offImage, c.offImage) << c.what;
    }
}

TEST(EdgeSnapTest, CornersAreThoseAtOrBeyondThePicture)
{
    const SP<Proc::IDataVideo> frame = VerticalEdge();
    const EdgeSnap snap(*frame);
    EXPECT_EQ(snap.Width(), 40);
    EXPECT_EQ(snap.Height(), 40);
    EXPECT_EQ(snap.Corner({-3, -1}), QPoint(0, 0));
    EXPECT_EQ(snap.Corner({0, 45}), QPoint(0, 39));
    EXPECT_EQ(snap.Corner({39, 0}), QPoint(39, 0));
    EXPECT_EQ(snap.Corner({50, 50}), QPoint(39, 39));
    EXPECT_EQ(snap.Corner({0, 20}), std::nullopt);
    EXPECT_EQ(snap.Corner({20, 20}), std::nullopt);
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
