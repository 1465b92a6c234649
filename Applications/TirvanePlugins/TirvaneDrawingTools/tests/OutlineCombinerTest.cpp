// What the magnetic lasso's merged outlines select on a picture with transparent pixels: a selection
// that covers none of the visible pixels is dropped.
#include "DrawingToolsTestSupport.h"

#include "DrawingTools/LassoMagnetic/OutlineCombiner.h"

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

// A 20 x 20 alpha plane, transparent but for the pixel (10, 10).
SP<Proc::IDataVideo> OneVisiblePixel()
{
    // The frame comes from the runtime's video factory, so the runtime is started before the
    // factory is asked for one.
    Tirvane::Testing::StartRuntime();
    Conf::FrameInfo info;
    info.width = 20;
    info.height = 20;
    SP<Proc::IDataVideo> alpha =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    const Proc::Plane plane = alpha->GetPlane(0);
    // Rows are cleared one at a time from their own start address, so nothing here assumes that
    // they lie 20 bytes apart. GRAY8 holds one byte a pixel, so 20 bytes cover a row.
    for (std::uint32_t y = 0; y < 20; ++y)
        std::memset(plane.GetOffsetPtr(0, y), 0, 20);
    plane.GetOffsetPtr(0, 10)[10] = 255;
    return alpha;
}

// The last two arguments are coordinates, not a width and height, and the first corner is not
// repeated at the end.
QPolygon Square(int left, int top, int right, int bottom)
{
    return QPolygon(
        QVector<QPoint>{QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)});
}

TEST(OutlineCombinerTest, CoversVisiblePixel)
{
    const SP<Proc::IDataVideo> alpha = OneVisiblePixel();
    struct Case
    {
        const char* what;
        std::vector<FlaggedOutline> boundaries;
        bool expected;
    };
    // The flag is true for a hole. The island case nests three squares round (10, 10): 2 to 18
    // selects it, the hole from 6 to 14 takes it out, and the island from 9 to 11 selects it
    // again, so the visible pixel counts as covered.
    const Case cases[] = {
        {"around the pixel", {{Square(5, 5, 15, 15), false}}, true},
        {"beside the pixel", {{Square(0, 0, 4, 4), false}}, false},
        {"the pixel on the outer boundary", {{Square(10, 10, 18, 18), false}}, true},
        {"the pixel in a hole", {{Square(2, 2, 18, 18), false}, {Square(8, 8, 12, 12), true}}, false},
        {"the pixel inside the hole's own island",
         {{Square(2, 2, 18, 18), false}, {Square(6, 6, 14, 14), true}, {Square(9, 9, 11, 11), false}},
         true},
        {"reaching past the picture", {{Square(-5, -5, 30, 30), false}}, true},
        {"no boundaries", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutlineCombiner::CoversVisiblePixel(c.boundaries, false, *alpha), c.expected) << c.what;
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
