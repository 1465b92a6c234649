/*
 * Checks how a network's planar float output becomes frame bytes: the scaling and clamping, the
 * reordering from planes to BGR pixels, and the sizes that are refused. Each test makes a small
 * frame, converts a hand-made vector into it and compares the bytes or expects an exception.
 */
#include "NetFxTestSupport.h"

#include <NetFx/OutputConversion.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {
namespace {

TEST(OutputConversionTest, ValuesScaleBy255TruncatedAndClamped)
{
    const std::vector<float> values = {-0.3f, 0.0f, 0.5f, 0.9999f, 1.0f, 2.0f};
    // The fill of 99 matches no expected byte, so a pixel the conversion left unwritten would
    // show.
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_GRAY8, 6, 1, [](std::uint32_t, std::uint32_t) { return 99; });
    ConvertOutput(values, *frame, 6, 1);
    EXPECT_EQ(Bytes(*frame), (std::vector<std::uint8_t>{0, 0, 127, 254, 255, 255}));
}

// Planar red, green, blue become BGR bytes, row after row.
TEST(OutputConversionTest, ThreePlanesBecomeBgrPixels)
{
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_BGR24, 3, 2, [](std::uint32_t, std::uint32_t) { return 99; });
    std::vector<float> planes(18, 0.0f);
    for (int i = 0; i < 6; ++i)
        planes[static_cast<std::size_t>(i)] = 1.0f;
    // Each plane holds 6 values, so index 4 is row 1, column 1; its green lands in byte 4 * 3 + 1
    // = 13 as 127.
    planes[6 + 4] = 0.5f;   // green of pixel 1 of row 1
    planes[12 + 5] = 0.2f;  // blue of the last pixel
    ConvertOutput(planes, *frame, 6, 3);
    EXPECT_EQ(Bytes(*frame), (std::vector<std::uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255,  //
                                                        0, 0, 255, 0, 127, 255, 51, 0, 255}));
}

TEST(OutputConversionTest, ShortOutputsAndOtherChannelCountsAreRefused)
{
    SP<IDataVideo> grey = MakeFrame(PIX_FMT_GRAY8, 4, 4, [](std::uint32_t, std::uint32_t) { return 0; });
    SP<IDataVideo> colour = MakeFrame(PIX_FMT_BGR24, 4, 4, [](std::uint32_t, std::uint32_t) { return 0; });
    // One value fewer than pixels times channels must throw, as must a pixel count of 15 for a
    // 16-pixel frame even with enough values.
    EXPECT_THROW(ConvertOutput(std::vector<float>(15), *grey, 16, 1), EffectException);
    EXPECT_THROW(ConvertOutput({}, *grey, 16, 1), EffectException);
    EXPECT_THROW(ConvertOutput(std::vector<float>(47), *colour, 16, 3), EffectException);
    EXPECT_THROW(ConvertOutput(std::vector<float>(48), *colour, 15, 3), EffectException);
    EXPECT_THROW(ConvertOutput(std::vector<float>(64), *colour, 16, 4), EffectException);
    EXPECT_THROW(ConvertOutput(std::vector<float>(64), *grey, 16, 2), EffectException);
    EXPECT_NO_THROW(ConvertOutput(std::vector<float>(48), *colour, 16, 3));
}

}  // namespace
}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
