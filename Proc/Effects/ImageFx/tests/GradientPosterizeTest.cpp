/*
 * Tests a posterize effect that replaces the chroma of a planar YUV frame with the average chroma
 * of its luma level and leaves the luma alone. The fixture starts the runtime, then builds an
 * effect for a given level count. Tests fill a frame with known samples, pass it through Process,
 * which may swap the frame pointer for another, and compare plane bytes with averages worked out
 * by hand. The last test gives the effect its own registry with two stub sub-effects, so that it
 * decides which levels the effect receives.
 */
#include "FrameTestKit.h"

#include <ImageFx/Effects/GradientPosterize.h>
#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectGradientPosterize.h>

#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace Zelbor;
using namespace Zelbor::Proc;
using namespace FrameTestKit;

// The planar YUV formats an RGB input may come back in. Order has no meaning here, since the list
// is only searched, and a frame left in RGB24 fails the search.
const std::vector<int> kAllowed{PIX_FMT_YUVA444P, PIX_FMT_YUVA422P, PIX_FMT_YUVA420P, PIX_FMT_YUV444P,
                                PIX_FMT_YUV440P,  PIX_FMT_YUV422P,  PIX_FMT_YUV420P,  PIX_FMT_YUV411P,
                                PIX_FMT_YUV410P,  PIX_FMT_YUVJ420P, PIX_FMT_YUVJ422P, PIX_FMT_YUVJ444P,
                                PIX_FMT_YUVJ440P, PIX_FMT_YUVJ411P};

class GradientPosterizeTest : public ::testing::Test
{
protected:
    // GoogleTest runs this once, before the first test of the suite. Make and Frames both go
    // through CoreManager, so the start has to come first.
    static void SetUpTestSuite() { StartRuntime(); }

    // Builds a new effect on the runtime's own factories, so conversion and posterizing are the
    // real ones. The level count is narrowed to eight bits, so keep it within 0..255.
    static SP<IOneInputEffectVideo> Make(int levels)
    {
        Core::CoreManager& runtime = Core::CoreManager::Instance();
        SP<IOneInputEffectVideo> effect =
            CreateGradientPosterize(runtime.GetEffectFactory(), runtime.GetDataVideoFFFactory());
        SettingsEffectGradientPosterize settings;
        settings.ColorsNumber = static_cast<std::uint8_t>(levels);
        effect->SetSettings(settings);
        return effect;
    }

    static const IFactoryDataVideo& Frames()
    {
        return *Core::CoreManager::Instance().GetDataVideoFFFactory();
    }

    // Reads the effect's own counter, which the tests expect to stay 0 when Process had nothing to
    // do and to be 1 after one processed frame.
    static std::uint64_t Count(const IEffect& effect) { return effect.GetStatistic()["count"].GetUInt(); }
};

TEST_F(GradientPosterizeTest, NoLevelsLeaveTheFrameAsItIs)
{
    SP<IOneInputEffectVideo> effect = Make(0);
    // Samples wrap modulo 256 on the way to a byte: byte column 7 of row 0 gives 280, stored as
    // 24.
    SP<IDataVideo> frame = MakeFrame(Frames(), PIX_FMT_RGB24, 5, 3,
                                     [](int, std::uint32_t x, std::uint32_t y) { return 40 * x + y; });
    const IDataVideo* original = frame.get();
    // A copy of the bytes, because Process may write into the same frame.
    const auto before = AllPlanes(*frame);
    effect->Process(frame);
    EXPECT_EQ(frame.get(), original);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_RGB24);
    EXPECT_EQ(AllPlanes(*frame), before);
    EXPECT_EQ(Count(*effect), 0u);
}

TEST_F(GradientPosterizeTest, RgbFrameComesBackInAnAllowedYuvFormat)
{
    SP<IOneInputEffectVideo> effect = Make(3);
    SP<IDataVideo> frame = MakeFrame(Frames(), PIX_FMT_RGB24, 8, 6,
                                     [](int, std::uint32_t x, std::uint32_t y) { return 30 * x + 7 * y; });
    effect->Process(frame);
    // Checks membership only, so the test does not depend on which allowed format the conversion
    // picks.
    EXPECT_NE(std::find(kAllowed.begin(), kAllowed.end(), frame->GetPixelFormat()), kAllowed.end())
        << frame->GetPixelFormat();
    EXPECT_EQ(frame->GetFrameInfo()->width, 8u);
    EXPECT_EQ(Count(*effect), 1u);
}

TEST_F(GradientPosterizeTest, SingleColourKeepsItsChromaAndLuma)
{
    // No subsampling, subsampling both ways, and horizontal subsampling with alpha. The odd 7 x 5
    // size also leaves chroma samples at the edges that cover incomplete blocks.
    for (const int format : {PIX_FMT_YUV444P, PIX_FMT_YUV420P, PIX_FMT_YUVA422P}) {
        SP<IOneInputEffectVideo> effect = Make(4);
        SP<IDataVideo> frame = MakeFrame(Frames(), format, 7, 5, [](int plane, std::uint32_t, std::uint32_t) {
            return std::vector<std::uint8_t>{100, 60, 200, 33}[plane];
        });
        const auto before = AllPlanes(*frame);
        effect->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), format);
        EXPECT_EQ(AllPlanes(*frame), before) << format;
    }
}

// 4 x 4 in 4:2:0: the top-left luma of each 2 x 2 block is dark in the left blocks and light in the
// right ones, the other three luma samples the other way round. Two levels: the chroma of the left
// blocks is averaged together, and that of the right ones.
TEST_F(GradientPosterizeTest, SubsampledChromaTakesTheLevelOfTheTopLeftLuma)
{
    SP<IOneInputEffectVideo> effect = Make(2);
    const std::uint8_t u[2][2] = {{40, 200}, {60, 100}};
    const std::uint8_t v[2][2] = {{10, 20}, {30, 50}};
    SP<IDataVideo> frame =
        MakeFrame(Frames(), PIX_FMT_YUV420P, 4, 4, [&](int plane, std::uint32_t x, std::uint32_t y) {
            if (plane == 1)
                return u[y][x];
            if (plane == 2)
                return v[y][x];
            // Left blocks get 10 at the top left and 240 elsewhere, right blocks the reverse.
            const bool topLeft = x % 2 == 0 && y % 2 == 0;
            const bool leftBlock = x < 2;
            return static_cast<std::uint8_t>(topLeft == leftBlock ? 10 : 240);
        });
    const std::vector<std::uint8_t> luma = PlaneBytes(*frame, 0);
    effect->Process(frame);
    // Left blocks: (40 + 60) / 2 = 50; right blocks: (200 + 100) / 2 = 150. If every luma sample
    // counted, the dark level would give (40 + 60 + 3 * (200 + 100)) / 8 = 125 instead.
    EXPECT_EQ(PlaneBytes(*frame, 1), (std::vector<std::uint8_t>{50, 150, 50, 150}));
    EXPECT_EQ(PlaneBytes(*frame, 2), (std::vector<std::uint8_t>{20, 35, 20, 35}));
    EXPECT_EQ(PlaneBytes(*frame, 0), luma);
}

// More than 2^32 / 255 samples of 255 in one level: the chroma sums need more than 32 bits.
TEST_F(GradientPosterizeTest, LargeFrameAveragesWithoutOverflow)
{
    SP<IOneInputEffectVideo> effect = Make(1);
    Conf::FrameInfo info;
    // 4200 * 4012 = 16,850,400 samples, and times 255 that is 4,296,852,000, just above 2^32 =
    // 4,294,967,296. A 32-bit sum would wrap to 1,884,704 and average to 0, so a smaller frame
    // would no longer test this.
    info.width = 4200;
    info.height = 4012;
    SP<IDataVideo> frame = Frames().CreateDataVideo(PIX_FMT_YUV444P, &info);
    for (int p = 0; p < 3; ++p) {
        const Plane plane = frame->GetPlane(p);
        // Filled row by row, since rows may be padded. MakeFrame would call its function about 50
        // million times here.
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            std::memset(plane.GetOffsetPtr(0, y), p == 0 ? 128 : 255, plane.widthBytes);
    }
    effect->Process(frame);
    for (const int p : {1, 2}) {
        EXPECT_EQ(At(*frame, p, 0, 0), 255) << p;
        EXPECT_EQ(At(*frame, p, 4199, 4011), 255) << p;
    }
}

// Stands in for the runtime's converter: frames come already in an allowed format.
class PassConverter : public EffectBaseOneInput<SettingsColorspaceConverter>
{
public:
    using EffectBaseOneInput::EffectBaseOneInput;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // Leaves the frame untouched, which is enough only as long as the test feeds a format the
    // effect accepts.
    void ProcessInternalImpl(SP<IDataVideo>&) override {}

private:
    RefCountImpl m_refCount;
};

// A posterize that answers level 200 for every pixel, whatever the level count.
class WildPosterize : public EffectBaseOneInput<SettingsEffectPosterize>
{
public:
    using EffectBaseOneInput::EffectBaseOneInput;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        // Writes the levels into a copy and then points the caller's reference at it, so anyone
        // still holding the input frame keeps its original luma.
        SP<IDataVideo> levels = frame->Clone(IDataVideo::CopyData);
        const Plane luma = levels->GetPlane(0);
        for (std::uint32_t y = 0; y < luma.rows; ++y)
            std::memset(luma.GetOffsetPtr(0, y), 200, luma.widthBytes);
        frame = levels;
    }

private:
    RefCountImpl m_refCount;
};

TEST_F(GradientPosterizeTest, LevelsBeyondTheCountCountAsTheLastLevel)
{
    // Both stubs must be registered under the class ids of the settings they replace, as the
    // effect gets its sub-effects through this registry's factory.
    SP<EffectRegistry> registry(new EffectRegistry());
    registry->RegisterOneInputEffect(
        SettingsColorspaceConverter::CLASS_ID, "PASS",
        [](const SP<const IEffectFactory>& e, const SP<const IFactoryDataVideo>& f) {
            return SP<IOneInputEffectVideo>(new PassConverter(e, f));
        },
        0);
    registry->RegisterOneInputEffect(
        SettingsEffectPosterize::CLASS_ID, "WILD",
        [](const SP<const IEffectFactory>& e, const SP<const IFactoryDataVideo>& f) {
            return SP<IOneInputEffectVideo>(new WildPosterize(e, f));
        },
        0);
    SP<const IFactoryDataVideo> frames(new FactoryDataVideo());
    SP<IOneInputEffectVideo> effect =
        CreateGradientPosterize(SP<const IEffectFactory>(new EffectFactory(registry, frames)), frames);
    SettingsEffectGradientPosterize settings;
    settings.ColorsNumber = 2;
    effect->SetSettings(settings);

    SP<IDataVideo> frame =
        MakeFrame(*frames, PIX_FMT_YUV444P, 2, 2, [](int plane, std::uint32_t x, std::uint32_t y) {
            // Chroma is 10, 30, 50 and 70 in row order. With the four pixels in one level, both
            // planes average to 160 / 4 = 40.
            return static_cast<std::uint8_t>(plane == 0 ? 0 : 10 + 20 * (2 * y + x));
        });
    effect->Process(frame);
    EXPECT_EQ(PlaneBytes(*frame, 1), (std::vector<std::uint8_t>(4, 40)));
    EXPECT_EQ(PlaneBytes(*frame, 2), (std::vector<std::uint8_t>(4, 40)));
}

}  // namespace
