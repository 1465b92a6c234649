#include "ColourEffectsTestSupport.h"

#include <ImageFx/Segmentation/GridGraphSegmentation.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <Testing/LogCapture.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <glog/logging.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Records the steps it is given; asks to stop once more than stopAfter questions were asked (never when
// negative).
class StepRecorder : public virtual Core::IProgressController
{
public:
    explicit StepRecorder(long long stopAfter = -1) : m_stopAfter(stopAfter) {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)
    void Notify(Core::NotifyEvent) override {}
    void SetMaximum(long long maximum) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_maximum = maximum;
    }
    void SetProgress(long long) override {}
    void IncProgress(long long delta) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.push_back(delta);
    }
    bool CheckForStop() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopAfter >= 0 && ++m_checks > m_stopAfter;
    }
    std::vector<long long> Steps() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_steps;
    }
    long long Sum() const
    {
        long long sum = 0;
        for (long long s : Steps())
            sum += s;
        return sum;
    }
    long long Maximum() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_maximum;
    }

private:
    mutable std::mutex m_mutex;
    long long m_stopAfter;
    mutable long long m_checks = 0;
    long long m_maximum = -1;
    std::vector<long long> m_steps;
    RefCountImpl m_refCount;
};

SettingsEffectSegmentation Values(int foreground, int background)
{
    SettingsEffectSegmentation settings;
    settings.Value1 = foreground;
    settings.Value2 = background;
    return settings;
}

SP<IDataVideo> Grey(std::uint32_t w, std::uint32_t h,
                    const std::function<int(std::uint32_t, std::uint32_t)>& value)
{
    return MakeFrame(PIX_FMT_GRAY8, w, h, [&](int, std::uint32_t x, std::uint32_t y) { return value(x, y); });
}

// Left third foreground hints (255), right third background hints (0), the middle unmarked (128).
SP<IDataVideo> ThirdsHints(std::uint32_t w, std::uint32_t h)
{
    return Grey(w, h, [w](std::uint32_t x, std::uint32_t) {
        return x < w / 3 ? 255 : x >= 2 * w / 3 ? 0 : 128;
    });
}

SP<IDataVideo> Cut(SP<IDataVideo> frame, const SP<IDataVideo>& hints,
                   const SettingsEffectSegmentation& settings = SettingsEffectSegmentation(),
                   const SP<Core::IProgressController>& progress = nullptr)
{
    SP<ITwoInputEffectVideo> effect = CreateGridGraphSegmentation(Effects(), Frames());
    effect->SetSettings(settings);
    if (progress)
        effect->SetProgressController(progress);
    effect->Process(frame, hints);
    return frame;
}

TEST(GridGraphWeightsTest, LinksFollowTheColourDistance)
{
    struct Case
    {
        int a, b, weight;
    };
    for (const Case& c : {Case{0, 0, 1025}, Case{10, 11, 962}, Case{100, 96, 377}, Case{0, 255, 1}}) {
        EXPECT_EQ(GridGraph::GreyWeight(c.a, c.b), c.weight) << c.a << " " << c.b;
        // A colour distance counts a ninth of a grey one: three channels each differing by the grey step.
        const int d = c.a - c.b;
        EXPECT_EQ(GridGraph::ColourWeight(9 * d * d), c.weight) << c.a << " " << c.b;
    }
    EXPECT_EQ(GridGraph::ColourWeight(3 * 255 * 255), 1);
}

// A picture of two colours split at x = 26; the hints leave the middle third open, where the cut follows
// the colour edge in every packed colour layout, in grey and in a converted format.
TEST(GridGraphSegmentationTest, OneCutForEveryFormat)
{
    const std::uint32_t w = 60, h = 20;
    const std::vector<int> left = {200, 40, 30}, right = {40, 60, 190};
    const SP<IDataVideo> hints = ThirdsHints(w, h);
    struct Case
    {
        int format;
        std::vector<int> order;  // byte index of R, G, B in the pixel (-1: the alpha or pad byte)
    };
    const Case cases[] = {
        {PIX_FMT_RGB24, {0, 1, 2}},   {PIX_FMT_BGR24, {2, 1, 0}},   {PIX_FMT_ARGB, {1, 2, 3, 0}},
        {PIX_FMT_RGBA, {0, 1, 2, 3}}, {PIX_FMT_BGRA, {2, 1, 0, 3}}, {PIX_FMT_0BGR, {3, 2, 1, 0}},
    };
    std::vector<std::uint8_t> expected;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            expected.push_back(x < 26 ? 255 : 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const SP<IDataVideo> frame = MakePacked(c.format, w, h, [&](std::uint32_t x, std::uint32_t) {
            const std::vector<int>& rgb = x < 26 ? left : right;
            std::vector<int> bytes(c.order.size(), 255);
            for (int k = 0; k < 3; ++k)
                bytes[static_cast<std::size_t>(c.order[static_cast<std::size_t>(k)])] =
                    rgb[static_cast<std::size_t>(k)];
            return bytes;
        });
        const SP<IDataVideo> result = Cut(frame, hints);
        ASSERT_EQ(result->GetPixelFormat(), PIX_FMT_GRAY8);
        EXPECT_EQ(Samples(*result, 0), expected);
    }
    const SP<IDataVideo> grey = Grey(w, h, [](std::uint32_t x, std::uint32_t) { return x < 26 ? 90 : 150; });
    EXPECT_EQ(Samples(*Cut(grey, hints), 0), expected);
    const SP<IDataVideo> rgb = MakePacked(PIX_FMT_RGB24, w, h, [&](std::uint32_t x, std::uint32_t) {
        return x < 26 ? std::vector<int>{90, 90, 90} : std::vector<int>{150, 150, 150};
    });
    const SP<IDataVideo> yuv = Convert(rgb, {PIX_FMT_YUV420P});
    ASSERT_EQ(yuv->GetPixelFormat(), PIX_FMT_YUV420P);
    const std::vector<std::vector<std::uint8_t>> before = AllSamples(*yuv);
    EXPECT_EQ(Samples(*Cut(yuv, hints), 0), expected);
    EXPECT_EQ(AllSamples(*yuv), before);  // converted on a copy
}

TEST(GridGraphSegmentationTest, HintValuesAndResultValues)
{
    const std::uint32_t w = 30, h = 10;
    const SP<IDataVideo> frame = Grey(w, h, [](std::uint32_t x, std::uint32_t) { return x < 15 ? 20 : 220; });
    // Hints 7 (object) on the left edge, 9 on the right; the result holds the same two values.
    const SP<IDataVideo> hints = Grey(w, h, [](std::uint32_t x, std::uint32_t) {
        return x == 0 ? 7 : x == 29 ? 9 : 1;
    });
    const std::vector<std::uint8_t> cut = Samples(*Cut(frame, hints, Values(0x107, 0x209)), 0);
    for (std::uint32_t x = 0; x < w; ++x)
        EXPECT_EQ(cut[x], x < 15 ? 7 : 9) << x;
    // Equal values: every hint ties to the source, so nothing is on the sink side.
    const std::vector<std::uint8_t> same = Samples(*Cut(frame, hints, Values(7, 7)), 0);
    EXPECT_EQ(same, std::vector<std::uint8_t>(w * h, 7));
    // Object hints only: the same.
    const SP<IDataVideo> objectOnly =
        Grey(w, h, [](std::uint32_t x, std::uint32_t) { return x == 0 ? 255 : 128; });
    EXPECT_EQ(Samples(*Cut(frame, objectOnly), 0), std::vector<std::uint8_t>(w * h, 255));
}

// The solver's workers report at the same time; the stage still passes exactly its share, in whole steps.
TEST(GridGraphProgressTest, AStagePassesExactlyItsShare)
{
    struct Case
    {
        double share;
        long long steps;
        int threads;
    };
    for (const Case& c :
         {Case{34, 93, 12}, Case{66, 1, 1}, Case{66, 7, 3}, Case{34, 5000, 8}, Case{34, 20, 1}}) {
        SCOPED_TRACE(c.steps);
        SP<Core::IProgressController> owner(new StepRecorder());
        const SP<GridGraph::ProgressController> stage = GridGraph::ProgressController::Create(owner, c.share);
        stage->SetMaximum(c.steps);
        std::vector<std::thread> workers;
        std::atomic<long long> left{c.steps};
        for (int t = 0; t < c.threads; ++t) {
            workers.emplace_back([&] {
                while (left.fetch_sub(1) > 0)
                    stage->IncProgress(1);
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        const auto* recorder = dynamic_cast<const StepRecorder*>(owner.get());
        EXPECT_EQ(recorder->Sum(), static_cast<long long>(c.share));
        for (long long step : recorder->Steps())
            EXPECT_GT(step, 0);
    }
}

// The stage follows the owner's controller member when the owner replaces it.
TEST(GridGraphProgressTest, FollowsTheOwnersController)
{
    SP<StepRecorder> first(new StepRecorder()), second(new StepRecorder(0));
    SP<Core::IProgressController> owner = first;
    const SP<GridGraph::ProgressController> stage = GridGraph::ProgressController::Create(owner, 10);
    stage->SetMaximum(2);
    stage->IncProgress(1);
    EXPECT_FALSE(stage->CheckForStop());
    owner = second;
    stage->IncProgress(1);
    EXPECT_TRUE(stage->CheckForStop());
    EXPECT_EQ(first->Steps(), std::vector<long long>{5});
    EXPECT_EQ(second->Steps(), std::vector<long long>{5});
}

TEST(GridGraphSegmentationTest, ProgressIsSixtySixForThePreparationAndThirtyFourForTheSolver)
{
    // One row: the preparation passes its share in one step, the solver (one block) in one more.
    SP<StepRecorder> oneRow(new StepRecorder());
    Cut(Grey(40, 1, [](std::uint32_t x, std::uint32_t) { return x * 5; }), ThirdsHints(40, 1),
        SettingsEffectSegmentation(), oneRow);
    EXPECT_EQ(oneRow->Maximum(), 100);
    EXPECT_EQ(oneRow->Steps(), (std::vector<long long>{66, 34}));
    // Many rows and blocks: exactly 100 steps in all.
    SP<StepRecorder> large(new StepRecorder());
    Cut(Grey(1500, 700, [](std::uint32_t x, std::uint32_t y) { return (x * 7 + y * 3) % 256; }),
        ThirdsHints(1500, 700), SettingsEffectSegmentation(), large);
    EXPECT_EQ(large->Sum(), 100);
}

TEST(GridGraphSegmentationTest, StopOrBadHintsLeaveTheFrameAsItCame)
{
    const std::uint32_t w = 40, h = 30;
    const SP<IDataVideo> rgb = MakePacked(PIX_FMT_RGB24, w, h, [](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{static_cast<int>(x * 6), static_cast<int>(y * 8), 100};
    });
    const SP<IDataVideo> yuv = Convert(rgb, {PIX_FMT_YUV420P});
    for (const SP<IDataVideo>& input : {rgb, yuv}) {
        const std::vector<std::vector<std::uint8_t>> before = AllSamples(*input);
        // Stops during the preparation (after some pixels) and at the first question.
        for (long long stopAfter : {0LL, 200LL}) {
            SP<StepRecorder> progress(new StepRecorder(stopAfter));
            const SP<IDataVideo> result =
                Cut(input, ThirdsHints(w, h), SettingsEffectSegmentation(), progress);
            EXPECT_EQ(result.get(), input.get());
            EXPECT_EQ(AllSamples(*result), before);
            EXPECT_LT(progress->Sum(), 66);
        }
        // No hints, or hints of another size: refused.
        SP<ITwoInputEffectVideo> effect = CreateGridGraphSegmentation(Effects(), Frames());
        effect->SetSettings(SettingsEffectSegmentation());
        for (const SP<IDataVideo>& hints : {SP<IDataVideo>(), ThirdsHints(w + 1, h), ThirdsHints(w, h - 1)}) {
            SP<IDataVideo> frame = input;
            EXPECT_THROW(effect->Process(frame, hints), EffectException);
            EXPECT_EQ(frame.get(), input.get());
            EXPECT_EQ(AllSamples(*frame), before);
        }
    }
}

// The memory estimate is logged before the graph is built; a stop at once keeps the run cheap.
TEST(GridGraphSegmentationTest, LogsTheMemoryEstimate)
{
    const SP<IDataVideo> frame = Grey(4000, 3000, [](std::uint32_t, std::uint32_t) { return 0; });
    const SP<IDataVideo> hints = Grey(4000, 3000, [](std::uint32_t, std::uint32_t) { return 128; });
    const int verbosity = FLAGS_v;
    FLAGS_v = 30;
    Zelbor::Testing::LogCapture log;
    Cut(frame, hints, SettingsEffectSegmentation(), SP<Core::IProgressController>(new StepRecorder(0)));
    FLAGS_v = verbosity;
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "Allocate memory for GridGraph: 432150464"));
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "Prepare GridGraph graph"));
    EXPECT_FALSE(log.Has(google::GLOG_INFO, "Compute GridGraph graph"));
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
