/*
 * Checks the effect that cuts a frame into overlapping tiles and the one that blends such tiles
 * back into a frame, first each on its own and then as a round trip. The helpers create a new
 * effect for a call, give it its settings and then run it, since the settings decide how the frame
 * list is handled. The cutter replaces the contents of the list it is given, while the stitcher
 * returns a new frame. Expected values come from position-coded gradients or flat tiles, so a
 * misplaced tile or a wrong blend weight shows up as a wrong pixel.
 */
#include "ImageFxRuntime.h"

#include <ImageFx/Effects/Cutter.h>
#include <ImageFx/Effects/Stitcher.h>

#include <PictureParams/SettingsEffectCutter.h>
#include <PictureParams/SettingsEffectStitcher.h>

#include <MediaCore/Effects/IVarInputEffectVideo.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <Testing/LogCapture.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// The first two bytes encode the column and row, so a shifted tile gives different values: column
// 548 holds 548 % 251 = 46, column 100 holds 100. The constant third byte, 7, marks picture
// content in the padding test.
SP<IDataVideo> Gradient(std::uint32_t width, std::uint32_t height)
{
    return MakePacked(PIX_FMT_BGR24, width, height, [](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{static_cast<int>(x % 251), static_cast<int>(y % 241), 7};
    });
}

SP<IDataVideo> Flat(int format, std::uint32_t width, std::uint32_t height, int value)
{
    return MakeFrame(format, width, height, [value](int, std::uint32_t, std::uint32_t) { return value; });
}

std::vector<SP<IDataVideo>> Cut(const SP<IDataVideo>& frame, const SettingsEffectCutter& settings)
{
    SP<IVarInputEffectVideo> cutter = CreateCutter(Effects(), Frames());
    cutter->SetSettings(settings);
    std::vector<SP<IDataVideo>> frames{frame};
    // The tiles come back through the list, so the cutter's return value has to be null.
    EXPECT_FALSE(cutter->Process(frames));
    return frames;
}

// Where a tile's pixels start within the padded frame of the first tile, in pixels.
std::pair<std::ptrdiff_t, std::ptrdiff_t> Offset(const IDataVideo& origin, const IDataVideo& tile)
{
    const ConstPlane a = origin.GetPlane(0);
    const ConstPlane b = tile.GetPlane(0);
    // The pointer difference has meaning only because the tiles are views into one buffer with a
    // common stride.
    const std::ptrdiff_t bytes = b.data - a.data;
    // A tile at (448, 448) starts 448 strides and 1344 bytes in: the remainder 1344 / 3 gives
    // column 448, the quotient gives row 448. The 3 is the size of a BGR24 pixel, so other formats
    // can't be measured here.
    return {(bytes % a.stride) / 3, bytes / a.stride};
}

TEST(CutterTest, GridLengthsAreTheLeastWholeStepsCoveringTheSide)
{
    struct Case
    {
        std::uint32_t size, tile;
        std::int32_t overlap;
        std::uint32_t length;
    };
    // A length is one tile plus whole steps of tile minus overlap. For 1000 with tile 512 and
    // overlap 64 the step is 448, and 512 + 2 * 448 = 1408 is the first length to reach 1000; a
    // side shorter than a tile still gets a full one.
    const Case cases[] = {
        {300, 512, 64, 512},   {512, 512, 64, 512},  {960, 512, 64, 960},
        {1000, 512, 64, 1408}, {1000, 256, 0, 1024}, {1024, 256, 0, 1024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMultiSize(c.size, c.tile, c.overlap), c.length)
            << c.size << " " << c.tile << " " << c.overlap;
}

// Tiles come row by row, share the padded frame's pixels and keep the frame's own pixels in place.
TEST(CutterTest, TilesCoverThePaddedGridRowByRow)
{
    struct Case
    {
        std::uint32_t width, height;
        std::vector<std::pair<int, int>> origins;
    };
    const Case cases[] = {
        {300, 200, {{0, 0}}},
        {512, 512, {{0, 0}}},
        {960, 512, {{0, 0}, {448, 0}}},
        {1000, 600, {{0, 0}, {448, 0}, {896, 0}, {0, 448}, {448, 448}, {896, 448}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const SP<IDataVideo> frame = Gradient(c.width, c.height);
        const std::vector<SP<IDataVideo>> tiles = Cut(frame, SettingsEffectCutter(512, 512, 64, 64));
        ASSERT_EQ(tiles.size(), c.origins.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->GetFrameInfo()->width, 512u);
            EXPECT_EQ(tiles[i]->GetFrameInfo()->height, 512u);
            const std::pair<std::ptrdiff_t, std::ptrdiff_t> origin(c.origins[i].first, c.origins[i].second);
            EXPECT_EQ(Offset(*tiles[0], *tiles[i]), origin);
            // This point must fall inside the unpadded frame for each origin listed: the furthest
            // are 896 + 100 = 996 of 1000 columns and 448 + 50 = 498 of 600 rows.
            const std::uint32_t x = 100;
            const std::uint32_t y = 50;
            EXPECT_EQ(PixelAt(*tiles[i], x, y),
                      PixelAt(*frame, x + static_cast<std::uint32_t>(c.origins[i].first),
                              y + static_cast<std::uint32_t>(c.origins[i].second)));
        }
        // A frame already on the grid is cut in place.
        if (c.width == 960) {
            EXPECT_EQ(tiles[0]->GetPlane(0).data, static_cast<const IDataVideo&>(*frame).GetPlane(0).data);
        }
    }
}

// The padding mode picks the pad colour (1) or the mirrored picture (any other value).
TEST(CutterTest, PaddingModeOneFillsWithThePadColour)
{
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        SettingsEffectCutter settings(512, 512, 64, 64);
        settings.Option = mode;
        settings.PadColor = Color(0, 0, 255, 255);
        const std::vector<SP<IDataVideo>> tiles = Cut(Gradient(300, 200), settings);
        ASSERT_EQ(tiles.size(), 1u);
        // Column 400 lies beyond the 300-pixel picture, so this pixel is padding. Blue reads back
        // as 255, 0, 0 in BGR order, whereas mirrored content keeps the gradient's third byte, 7.
        const std::vector<int> padded = PixelAt(*tiles[0], 400, 100);
        if (mode == 1)
            EXPECT_EQ(padded, (std::vector<int>{255, 0, 0}));
        else
            EXPECT_EQ(padded[2], 7);
    }
}

TEST(CutterTest, EmptyAndUnusableSettings)
{
    const int verbosity = FLAGS_v;
    // The message expected below is matched at a raised verbosity; the old level is put back once
    // the capture's scope has ended.
    FLAGS_v = 30;
    {
        Zelbor::Testing::LogCapture log;
        SP<IVarInputEffectVideo> cutter = CreateCutter(Effects(), Frames());
        // A zero tile width makes the settings empty: the very same frame object stays in the list
        // and nothing is thrown.
        cutter->SetSettings(SettingsEffectCutter(0, 512, 64, 64));
        const SP<IDataVideo> frame = Gradient(30, 20);
        std::vector<SP<IDataVideo>> frames{frame};
        EXPECT_FALSE(cutter->Process(frames));
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], frame);
        EXPECT_TRUE(log.Has(google::GLOG_INFO, "EFFECT_CUTTER_" + ImplNames::ZELBOR + " is empty"));
    }
    FLAGS_v = verbosity;
    SP<IVarInputEffectVideo> cutter = CreateCutter(Effects(), Frames());
    // An overlap as wide as the tile leaves a step of 64 - 64 = 0, and a negative overlap is
    // refused too. Both throw from Process, not SetSettings, and leave the list at one entry.
    for (const SettingsEffectCutter& settings :
         {SettingsEffectCutter(64, 64, 64, 0), SettingsEffectCutter(64, 64, 0, -1)}) {
        cutter->SetSettings(settings);
        std::vector<SP<IDataVideo>> frames{Gradient(30, 20)};
        EXPECT_THROW(cutter->Process(frames), EffectException);
        EXPECT_EQ(frames.size(), 1u);
    }
}

// The list is taken by value, so whatever Process does to it leaves the caller's list alone.
SP<IDataVideo> Stitch(std::vector<SP<IDataVideo>> tiles, const SettingsEffectStitcher& settings)
{
    SP<IVarInputEffectVideo> stitcher = CreateStitcher(Effects(), Frames());
    stitcher->SetSettings(settings);
    return stitcher->Process(tiles);
}

// One tile: its inner part lands where it was cut, the margins stay black.
TEST(StitcherTest, OneTileIsCopiedWithoutItsMargins)
{
    SettingsEffectStitcher settings(60, 50, 8, 8);
    // The pixels checked below show that the first value is the left margin (column 3 black,
    // column 4 copied) and the third the top one (row 1 black, row 2 copied).
    settings.Extra = {{4, 3, 2, 5}};
    const SP<IDataVideo> tile = Gradient(64, 64);
    const SP<IDataVideo> result = Stitch({tile}, settings);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetFrameInfo()->width, 60u);
    EXPECT_EQ(result->GetFrameInfo()->height, 50u);
    EXPECT_EQ(PixelAt(*result, 4, 2), PixelAt(*tile, 4, 2));
    EXPECT_EQ(PixelAt(*result, 59, 49), PixelAt(*tile, 59, 49));
    EXPECT_EQ(PixelAt(*result, 3, 10), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(PixelAt(*result, 10, 1), (std::vector<int>{0, 0, 0}));
}

// A 3 x 3 grid of black tiles with a white middle one: the output shows the middle tile's mask, which
// is 0 at the tile's own corner, starts its bands at 255 / 64 = 3 and is 255 away from the overlaps.
TEST(StitcherTest, TheMiddleTileBlendsThroughItsMask)
{
    std::vector<SP<IDataVideo>> tiles;
    for (int i = 0; i < 9; ++i)
        tiles.push_back(Flat(PIX_FMT_BGR24, 256, 256, i == 4 ? 255 : 0));
    // Tiles of 256 overlapping by 64 advance by 192, so three span 256 + 2 * 192 = 640 and the
    // middle one starts at (192, 192).
    const SP<IDataVideo> result = Stitch(tiles, SettingsEffectStitcher(640, 640, 64, 64));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetFrameInfo()->width, 640u);
    EXPECT_EQ(result->GetFrameInfo()->height, 640u);
    EXPECT_EQ(PixelAt(*result, 192, 192)[0], 0);
    // 100 pixels along the edge is past the 64-pixel side overlap and short of the next at 192, so
    // just one band's ramp acts here.
    EXPECT_NEAR(PixelAt(*result, 192 + 100, 192)[1], 3, 1);
    EXPECT_NEAR(PixelAt(*result, 192, 192 + 100)[1], 3, 1);
    EXPECT_EQ(PixelAt(*result, 192 + 100, 192 + 100), (std::vector<int>{255, 255, 255}));
    // The later neighbours fade the middle tile out over their own overlap.
    EXPECT_LT(PixelAt(*result, 440, 300)[0], 128);
}

// Cutting and stitching with margins and overlaps gives the frame back.
TEST(StitcherTest, StitchingACutGivesTheFrameBack)
{
    const SP<IDataVideo> frame = Gradient(300, 220);
    // Each cut overlap of 32 is an 8-pixel margin from both neighbours around 16 pixels to blend.
    // Trimming the margins leaves 80-pixel inner parts at a step of 64, which overlap by the 16
    // given to the stitcher; change one of these numbers and the others must follow.
    const std::vector<SP<IDataVideo>> tiles =
        Cut(frame, SettingsEffectCutter(96, 96, 8 + 16 + 8, 8 + 16 + 8));
    SettingsEffectStitcher settings(300, 220, 16, 16);
    settings.Extra = {{8, 8, 8, 8}};
    const SP<IDataVideo> result = Stitch(tiles, settings);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetFrameInfo()->width, 300u);
    EXPECT_EQ(result->GetFrameInfo()->height, 220u);
    // The outer 8 pixels are skipped because the outermost tiles' margins are not copied, which
    // leaves the frame's left and top edges black.
    for (std::uint32_t y = 8; y < 212; y += 13) {
        for (std::uint32_t x = 8; x < 292; x += 11) {
            const std::vector<int> a = PixelAt(*result, x, y);
            const std::vector<int> b = PixelAt(*frame, x, y);
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(a[k], b[k], 1) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
