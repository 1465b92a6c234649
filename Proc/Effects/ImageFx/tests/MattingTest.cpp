#include "ImageFxRuntime.h"

#include <ImageFx/Effects/Matting.h>
#include <ImageFx/Segmentation/MattingPatch.h>

#include <Testing/RecordingEffects.h>

#include <PictureParams/SettingsEffectGuidedFilter.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Notes the events, the maximum and the increments; asks to stop at the stopAt-th question (never when 0).
class MattingProgress : public virtual Core::IProgressController
{
public:
    explicit MattingProgress(int stopAt = 0) : m_stopAt(stopAt) {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)
    void Notify(Core::NotifyEvent event) override { events.push_back(event); }
    void SetMaximum(long long value) override { maximum = value; }
    void SetProgress(long long) override {}
    void IncProgress(long long delta) override { increments += delta; }
    bool CheckForStop() const override { return ++m_questions == m_stopAt; }

    std::vector<int> events;
    long long maximum = -1;
    long long increments = 0;

private:
    RefCountImpl m_refCount;
    int m_stopAt;
    mutable int m_questions = 0;
};

// A trimap of width x height: foreground inside a centred disc of radius r, uncertain in a ring of
// half-width band around it, background outside; optionally the ring holds another byte.
SP<IDataVideo> DiscTrimap(std::uint32_t width, std::uint32_t height, double r, double band, int ring = 128)
{
    return MakeFrame(PIX_FMT_GRAY8, width, height, [=](int, std::uint32_t x, std::uint32_t y) {
        const double d = std::hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0);
        return d < r - band ? 255 : d < r + band ? ring : 0;
    });
}

// The image of a disc trimap: a light object on a dark ground, blended by the distance in the ring.
SP<IDataVideo> DiscImage(std::uint32_t width, std::uint32_t height, double r, double band)
{
    return MakePacked(PIX_FMT_BGR24, width, height, [=](std::uint32_t x, std::uint32_t y) {
        const double d = std::hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0);
        const double a = std::clamp((r + band - d) / (2 * band), 0.0, 1.0);
        const int v = static_cast<int>(30 + a * 190);
        return std::vector<int>{v, v, v / 2 + 40};
    });
}

SP<IDataVideo> HardMask(const IDataVideo& trimap)
{
    return MakeFrame(
        PIX_FMT_GRAY8, trimap.GetFrameInfo()->width, trimap.GetFrameInfo()->height,
        [&](int, std::uint32_t x, std::uint32_t y) { return Sample(trimap, 0, x, y) >= 128 ? 255 : 0; });
}

SP<IDataVideo> RunMatting(const std::vector<SP<IDataVideo>>& inputs,
                          const SP<Core::IProgressController>& progress,
                          const SP<const IEffectFactory>& factory = nullptr)
{
    RegisterImageFx();
    const SP<IVarInputEffectVideo> effect = CreateMatting(factory ? factory : Effects(), Frames());
    if (progress)
        effect->SetProgressController(progress);
    std::vector<SP<IDataVideo>> frames = inputs;
    return effect->Process(frames);
}

// A trimap without foreground, or without background, has nothing to sample: no result, no progress.
TEST(MattingTest, WithoutBothKnownRegionsThereIsNothingToDo)
{
    for (const int known : {0, 255}) {
        SCOPED_TRACE(known);
        const SP<IDataVideo> trimap = MakeFrame(
            PIX_FMT_GRAY8, 40, 30, [=](int, std::uint32_t x, std::uint32_t) { return x < 20 ? known : 128; });
        SP<MattingProgress> progress(new MattingProgress());
        EXPECT_FALSE(RunMatting({HardMask(*trimap), trimap, DiscImage(40, 30, 10, 3)}, progress));
        EXPECT_TRUE(progress->events.empty());
        EXPECT_EQ(progress->increments, 0);
    }
}

// Eleven steps a patch: the maximum is 11 times the patches found and every step is spent; the guided
// filter gets (10, -1, 1e-5); the mask's known pixels keep their bytes, the band gets soft values; the
// caller's mask is left as it came.
TEST(MattingTest, MattesEveryPatchAndSpendsElevenStepsEach)
{
    const SP<IDataVideo> trimap = DiscTrimap(160, 120, 40, 6);
    const SP<IDataVideo> mask = HardMask(*trimap);
    const auto maskBefore = AllSamples(*mask);
    const std::vector<CropInfo> patches = Matting::FindPatches(*trimap);
    ASSERT_FALSE(patches.empty());
    SP<RecordingFactory> factory(new RecordingFactory(Effects()));
    SP<MattingProgress> progress(new MattingProgress());
    const SP<IDataVideo> result = RunMatting({mask, trimap, DiscImage(160, 120, 40, 6)}, progress, factory);
    ASSERT_TRUE(result);
    EXPECT_EQ(progress->maximum, 11 * static_cast<long long>(patches.size()));
    EXPECT_EQ(progress->increments, progress->maximum);
    EXPECT_EQ(progress->events, (std::vector<int>{Core::NotifyStarted, Core::NotifyFinished}));
    EXPECT_EQ(AllSamples(*mask), maskBefore);

    const std::vector<JournalEntry> filter =
        factory->GetJournal().Of(JournalEntry::SetSettings, SettingsEffectGuidedFilter::CLASS_ID);
    ASSERT_EQ(filter.size(), 1u);
    const auto& settings = dynamic_cast<const SettingsEffectGuidedFilter&>(*filter[0].settings);
    EXPECT_EQ(settings.Radius, 10);
    EXPECT_EQ(settings.Option, -1);
    EXPECT_DOUBLE_EQ(settings.Eps, 1e-5);

    int soft = 0;
    for (std::uint32_t y = 0; y < 120; ++y) {
        for (std::uint32_t x = 0; x < 160; ++x) {
            const int t = Sample(*trimap, 0, x, y);
            const int v = Sample(*result, 0, x, y);
            if (t != 128)
                EXPECT_EQ(v, Sample(*mask, 0, x, y)) << x << "," << y;
            else
                soft += v > 0 && v < 255;
        }
    }
    EXPECT_GT(soft, 0);
}

// A stop asked at the end of the seventh round of the third patch ends the run: event 4, no result.
TEST(MattingTest, AStopInTheThirdPatchEndsTheRun)
{
    const SP<IDataVideo> trimap = DiscTrimap(160, 120, 40, 6);
    ASSERT_GE(Matting::FindPatches(*trimap).size(), 3u);
    SP<MattingProgress> progress(new MattingProgress(2 * 11 + 1 + 7));
    EXPECT_FALSE(RunMatting({HardMask(*trimap), trimap, DiscImage(160, 120, 40, 6)}, progress));
    EXPECT_EQ(progress->events, (std::vector<int>{Core::NotifyStarted, Core::NotifyFailed}));
    EXPECT_EQ(progress->increments, 2 * 11 + 1 + 6);
}

// Frames above 1920 on the longer side are matted at 1920 and brought back; smaller ones are not scaled.
// After scaling, trimap bytes between the three values count as uncertain; unscaled, they do not.
TEST(MattingTest, LargeFramesAreMattedAt1920)
{
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        std::size_t resizes;  // settings given to the resizers
        bool ringMatted;
    };
    for (const Case& c : std::vector<Case>{{1500, 1000, 1, false}, {3840, 2160, 4, true}}) {
        SCOPED_TRACE(c.width);
        const double r = c.height / 4.0;
        const SP<IDataVideo> trimap = DiscTrimap(c.width, c.height, r, 4, 200);
        const SP<IDataVideo> mask =
            MakeFrame(PIX_FMT_GRAY8, c.width, c.height, [](int, std::uint32_t, std::uint32_t) { return 77; });
        SP<RecordingFactory> factory(new RecordingFactory(Effects()));
        const SP<IDataVideo> result =
            RunMatting({mask, trimap, DiscImage(c.width, c.height, r, 4)}, nullptr, factory);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetFrameInfo()->width, c.width);
        EXPECT_EQ(result->GetFrameInfo()->height, c.height);
        const std::vector<JournalEntry> resizes =
            factory->GetJournal().Of(JournalEntry::SetSettings, SettingsResizer::CLASS_ID);
        ASSERT_EQ(resizes.size(), c.resizes);
        if (c.resizes > 1) {
            const auto& down = dynamic_cast<const SettingsResizer&>(*resizes[0].settings);
            EXPECT_EQ(down.Width, 1920);
            EXPECT_EQ(down.Height, 1080);
        }
        const auto& back = dynamic_cast<const SettingsResizer&>(*resizes.back().settings);
        EXPECT_EQ(back.Method, 2);
        EXPECT_EQ(back.Width, static_cast<int>(c.width));
        // A pixel in the middle of the ring, on the horizontal through the centre.
        const int ring = Sample(*result, 0, static_cast<std::uint32_t>(c.width / 2 + r), c.height / 2);
        if (c.ringMatted)
            EXPECT_NE(ring, 77);
        else
            EXPECT_EQ(ring, 77);
    }
}

// Refused: another count of frames, unequal sizes, a mask or trimap that is not grey.
TEST(MattingTest, RefusesInputsThatDoNotFit)
{
    const SP<IDataVideo> trimap = DiscTrimap(40, 30, 10, 3);
    const SP<IDataVideo> image = DiscImage(40, 30, 10, 3);
    const SP<IDataVideo> mask = HardMask(*trimap);
    const std::vector<std::vector<SP<IDataVideo>>> refused = {
        {mask, trimap},
        {mask, trimap, image, image},
        {mask, trimap, DiscImage(41, 30, 10, 3)},
        {mask, DiscTrimap(40, 31, 10, 3), image},
        {image, trimap, image},
        {mask, image, image},
    };
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_THROW(RunMatting(refused[i], nullptr), EffectException) << i;
}

// Boundary samples are known pixels next to the uncertain band, never on the patch's border.
TEST(MattingTest, BoundarySamplesStayOffThePatchBorder)
{
    // Columns 0..2 foreground, 3..5 uncertain, 6..8 background.
    const SP<IDataVideo> trimap = MakeFrame(PIX_FMT_GRAY8, 9, 4, [](int, std::uint32_t x, std::uint32_t) {
        return x < 3 ? 255 : x < 6 ? 128 : 0;
    });
    using P = Geometry::Point<int>;
    EXPECT_EQ(Matting::FindBoundaryPixels(*trimap, 255), (std::vector<P>{{2, 1}, {2, 2}}));
    EXPECT_EQ(Matting::FindBoundaryPixels(*trimap, 0), (std::vector<P>{{6, 1}, {6, 2}}));
    // A foreground column on the border next to the band is no sample.
    const SP<IDataVideo> edge = MakeFrame(PIX_FMT_GRAY8, 5, 4, [](int, std::uint32_t x, std::uint32_t) {
        return x == 0 ? 255 : x < 4 ? 128 : 0;
    });
    EXPECT_TRUE(Matting::FindBoundaryPixels(*edge, 255).empty());
    SP<IDataVideo> patch = edge;
    Core::ProgressControllerStub stub;
    EXPECT_FALSE(Matting::ProcessMatting(*Frames(), stub, patch, *DiscImage(5, 4, 1, 1)));
    EXPECT_EQ(patch.get(), edge.get());
}

// Over a blend alpha * F + (1 - alpha) * B of two flat colours the raw alphas come within 2/255 of alpha;
// with F = B nothing explains the band and its alpha stays 0.
TEST(MattingTest, RawAlphasFollowTheBlendOfTwoFlatColours)
{
    const std::vector<int> f{230, 180, 60};
    const std::vector<int> b{20, 60, 200};
    const std::uint32_t width = 40;
    const auto alphaOf = [](std::uint32_t x) { return (x - 10.0) / 19.0; };  // columns 10..29 uncertain
    const SP<IDataVideo> trimap =
        MakeFrame(PIX_FMT_GRAY8, width, 12, [](int, std::uint32_t x, std::uint32_t) {
            return x < 10 ? 255 : x < 30 ? 128 : 0;
        });
    for (const bool equal : {false, true}) {
        SCOPED_TRACE(equal);
        const SP<IDataVideo> image =
            MakePacked(PIX_FMT_BGR24, width, 12, [&](std::uint32_t x, std::uint32_t) {
                const std::vector<int>& back = equal ? f : b;
                const double a = x < 10 ? 1.0 : x < 30 ? alphaOf(x) : 0.0;
                std::vector<int> pixel;
                for (int c = 0; c < 3; ++c)
                    pixel.push_back(static_cast<int>(std::lround(a * f[c] + (1 - a) * back[c])));
                return pixel;
            });
        SP<IDataVideo> patch = trimap;
        SP<MattingProgress> progress(new MattingProgress());
        ASSERT_TRUE(Matting::ProcessMatting(*Frames(), *progress, patch, *image));
        EXPECT_EQ(progress->increments, 11);
        for (std::uint32_t y = 0; y < 12; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const int v = Sample(*patch, 0, x, y);
                if (x < 10)
                    EXPECT_EQ(v, 255);
                else if (x >= 30)
                    EXPECT_EQ(v, 0);
                else if (equal)
                    EXPECT_EQ(v, 0) << x;
                else
                    EXPECT_NEAR(v / 255.0, alphaOf(x), 2.0 / 255.0) << x << "," << y;
            }
        }
    }
}

// A straight band across the frame, off its middle: uncertain in rows (or columns) from..to - 1,
// foreground before, background after.
struct StraightBand
{
    const char* name;
    bool horizontal;
    std::uint32_t from;
    std::uint32_t to;

    std::uint32_t Along(std::uint32_t x, std::uint32_t y) const { return horizontal ? y : x; }
    int TrimapAt(std::uint32_t x, std::uint32_t y) const
    {
        const std::uint32_t t = Along(x, y);
        return t < from ? 255 : t < to ? 128 : 0;
    }
    double AlphaAt(std::uint32_t x, std::uint32_t y) const
    {
        const double t = Along(x, y);
        return std::clamp((to - 0.5 - t) / (to - from), 0.0, 1.0);
    }
};

const std::vector<StraightBand> STRAIGHT_BANDS = {
    {"horizontal", true, 20, 32},
    {"vertical", false, 30, 42},
    {"horizontal, lower half", true, 84, 96},
};

// A straight band is matted like a curved one: every uncertain pixel lies in a patch that has foreground
// and background samples beside the band, and the band gets soft values.
TEST(MattingTest, StraightBandsAreMatted)
{
    const std::uint32_t width = 160;
    const std::uint32_t height = 120;
    for (const StraightBand& band : STRAIGHT_BANDS) {
        SCOPED_TRACE(band.name);
        const SP<IDataVideo> trimap =
            MakeFrame(PIX_FMT_GRAY8, width, height,
                      [&](int, std::uint32_t x, std::uint32_t y) { return band.TrimapAt(x, y); });
        const std::vector<CropInfo> patches = Matting::FindPatches(*trimap);
        std::vector<CropInfo> sampled;
        for (const CropInfo& p : patches) {
            const SP<IDataVideo> cut = trimap->Clone(IDataVideo::ShareData);
            cut->SetRegion(p.left, p.top, p.Width(), p.Height());
            if (!Matting::FindBoundaryPixels(*cut, 255).empty() &&
                !Matting::FindBoundaryPixels(*cut, 0).empty())
                sampled.push_back(p);
        }
        int outside = 0;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                if (band.TrimapAt(x, y) != 128)
                    continue;
                outside += std::none_of(sampled.begin(), sampled.end(), [&](const CropInfo& p) {
                    return x >= p.left && x < p.right && y >= p.top && y < p.bottom;
                });
            }
        }
        EXPECT_FALSE(patches.empty());
        EXPECT_EQ(outside, 0);

        const SP<IDataVideo> image =
            MakePacked(PIX_FMT_BGR24, width, height, [&](std::uint32_t x, std::uint32_t y) {
                const int v = static_cast<int>(30 + band.AlphaAt(x, y) * 190);
                return std::vector<int>{v, v, v / 2 + 40};
            });
        const SP<IDataVideo> mask = HardMask(*trimap);
        SP<MattingProgress> progress(new MattingProgress());
        const SP<IDataVideo> result = RunMatting({mask, trimap, image}, progress);
        ASSERT_TRUE(result);
        EXPECT_EQ(progress->maximum, 11 * static_cast<long long>(patches.size()));
        EXPECT_EQ(progress->increments, progress->maximum);
        int soft = 0;
        int uncertain = 0;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const int v = Sample(*result, 0, x, y);
                if (band.TrimapAt(x, y) != 128) {
                    EXPECT_EQ(v, Sample(*mask, 0, x, y)) << x << "," << y;
                } else {
                    ++uncertain;
                    soft += v > 0 && v < 255;
                }
            }
        }
        // The filtered band is soft nearly everywhere (its outermost lines may reach 0 or 255).
        EXPECT_GT(soft, uncertain / 2);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
