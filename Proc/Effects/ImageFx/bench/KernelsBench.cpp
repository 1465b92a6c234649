// Speed of the public blend kernels on a 6000 x 4000 picture against copying the destination's bytes
// once (memcpy), OpenCV's addWeighted (one opacity) and blendLinear (per-pixel weights). Every
// measurement runs on all threads OpenCV has, the picture cut into bands of rows the same way.

#include <ImageFx/Kernels/AlphaBlend.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

// Each benchmark builds its pictures before the timed loop. Every iteration then sends the full
// height through InBands, whose lambda turns a band's first row into pointers with RowPtr and
// Stride and makes one kernel, OpenCV or memcpy call. Since InBands returns after the last band,
// one iteration covers one whole picture. Report runs after the loop and turns the iteration count
// into throughput over destination bytes alone, so sources and weights don't count. Nothing resets
// dst between iterations.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// The upper bound of 256 is exclusive, so bytes take values 0 to 255. A given seed yields the same
// picture in each run, and different seeds keep destination, source and weights from being
// identical.
cv::Mat RandomMat(int type, unsigned seed)
{
    cv::Mat mat(kHeight, kWidth, type);
    cv::RNG rng(seed);
    rng.fill(mat, cv::RNG::UNIFORM, 0, 256);
    return mat;
}

// Runs f(first row, rows) on bands of rows on all threads.
void InBands(const std::function<void(int, int)>& f)
{
    // The last argument asks for about four bands per thread: with 8 threads, 32 bands of 125
    // rows. Bands run concurrently, so f may write only to its own rows.
    cv::parallel_for_(
        cv::Range(0, kHeight), [&](const cv::Range& rows) { f(rows.start, rows.end - rows.start); },
        cv::getNumThreads() * 4.0);
}

// Call it once the loop has ended, when iterations() holds the final count. A one-channel picture
// adds 24,000,000 bytes per iteration, a four-channel one 96,000,000.
void Report(benchmark::State& state, const cv::Mat& dst)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(dst.total() * dst.elemSize()));
}

std::uint8_t* RowPtr(cv::Mat& mat, int y)
{
    return mat.ptr<std::uint8_t>(y);
}

// Chosen for pictures declared const, so sources and weights reach the kernels as read-only
// pointers.
const std::uint8_t* RowPtr(const cv::Mat& mat, int y)
{
    return mat.ptr<std::uint8_t>(y);
}

// Distance between rows in bytes, not elements: 6000 for one channel, 24000 for four, well within
// 32 bits.
std::int32_t Stride(const cv::Mat& mat)
{
    return static_cast<std::int32_t>(mat.step[0]);
}

// Copying the destination's bytes: the yardstick of each kernel (arg: bytes per pixel).
void BM_Memcpy(benchmark::State& state)
{
    const int type = state.range(0) == 1 ? CV_8UC1 : CV_8UC4;
    const cv::Mat src = RandomMat(type, 1);
    // Filling dst writes its memory before timing starts, so the first iteration doesn't pay for
    // fresh pages.
    cv::Mat dst(kHeight, kWidth, type, cv::Scalar::all(0));
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            // One call copies the whole band. This relies on both pictures having the same type
            // and size and no padding between rows, so one stride serves both.
            std::memcpy(RowPtr(dst, y), RowPtr(src, y), static_cast<std::size_t>(Stride(dst)) * rows);
        });
        // Makes the compiler treat the written pixels as observed, so it can't drop the stores.
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
// Wall-clock time is needed because the bands run on several threads, and the main thread's
// processor time would miss the others' work.
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The public kernel (arg 0) and its portable twin (arg 1).
void BM_BlendPlane(benchmark::State& state)
{
    cv::Mat dst = RandomMat(CV_8UC1, 1);
    const cv::Mat src = RandomMat(CV_8UC1, 2);
    // Picked outside the loop; both functions must share one signature for this to compile.
    const auto kernel = state.range(0) == 0 ? BlendPlane : BlendPlane_CPP;
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            kernel(RowPtr(dst, y), Stride(dst), RowPtr(src, y), Stride(src), kWidth, rows, 100);
        });
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
BENCHMARK(BM_BlendPlane)->ArgName("portable")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// OpenCV's one-opacity blend of a plane, in place.
void BM_AddWeighted(benchmark::State& state)
{
    cv::Mat dst = RandomMat(CV_8UC1, 1);
    const cv::Mat src = RandomMat(CV_8UC1, 2);
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            // A header over dst's own rows. Its size and type already match the result, so OpenCV
            // writes into dst instead of allocating a new picture.
            cv::Mat band = dst.rowRange(y, y + rows);
            // The weights add up to one and mirror the 100 passed in BM_BlendPlane. A destination
            // byte of 200 over a source byte of 100 gives 121.6 + 39.2, stored as 161.
            cv::addWeighted(band, 155.0 / 255.0, src.rowRange(y, y + rows), 100.0 / 255.0, 0.0, band);
        });
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
BENCHMARK(BM_AddWeighted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlendPlaneAlpha(benchmark::State& state)
{
    cv::Mat dst = RandomMat(CV_8UC1, 1);
    const cv::Mat src = RandomMat(CV_8UC1, 2);
    const cv::Mat alpha = RandomMat(CV_8UC1, 3);
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            BlendPlaneAlpha(RowPtr(dst, y), Stride(dst), RowPtr(src, y), Stride(src), RowPtr(alpha, y),
                            Stride(alpha), kWidth, rows, 200);
        });
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
BENCHMARK(BM_BlendPlaneAlpha)->Unit(benchmark::kMillisecond)->UseRealTime();

// Interleaved chroma pairs: 3000 pairs a row, the same bytes as a plane.
void BM_BlendPlaneAlphaNV(benchmark::State& state)
{
    cv::Mat dst = RandomMat(CV_8UC1, 1);
    const cv::Mat src = RandomMat(CV_8UC1, 2);
    const cv::Mat alpha = RandomMat(CV_8UC1, 3);
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            BlendPlaneAlphaNV(RowPtr(dst, y), Stride(dst), RowPtr(src, y), Stride(src), RowPtr(alpha, y),
                              Stride(alpha), kWidth / 2, rows, 200);
        });
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
BENCHMARK(BM_BlendPlaneAlphaNV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlendPlaneAlphaAccurate(benchmark::State& state)
{
    cv::Mat dst(kHeight, kWidth, CV_8UC1, cv::Scalar::all(0));
    const cv::Mat first = RandomMat(CV_8UC1, 1);
    const cv::Mat second = RandomMat(CV_8UC1, 2);
    cv::Mat weights;
    // Widens the type without scaling, so the weights stay within 0 to 255.
    RandomMat(CV_8UC1, 3).convertTo(weights, CV_16U);
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            BlendPlaneAlphaAccurate(RowPtr(dst, y), Stride(dst), RowPtr(first, y), Stride(first),
                                    RowPtr(second, y), Stride(second), weights.ptr<std::uint16_t>(y),
                                    Stride(weights), kWidth, rows);
        });
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
BENCHMARK(BM_BlendPlaneAlphaAccurate)->Unit(benchmark::kMillisecond)->UseRealTime();

// OpenCV's per-pixel weighted blend (weights in single precision) of planes (arg 1) or of 4-channel
// pixels (arg 4).
void BM_BlendLinear(benchmark::State& state)
{
    const int type = state.range(0) == 1 ? CV_8UC1 : CV_8UC4;
    const cv::Mat first = RandomMat(type, 1);
    const cv::Mat second = RandomMat(type, 2);
    cv::Mat w1;
    RandomMat(CV_8UC1, 3).convertTo(w1, CV_32F, 1.0 / 255.0);
    // Complementary weights: a random byte of 51 gives 0.2 for first and 0.8 for second. One
    // weight covers all channels of a pixel.
    const cv::Mat w2 = 1.0 - w1;
    cv::Mat dst(kHeight, kWidth, type, cv::Scalar::all(0));
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            cv::Mat band = dst.rowRange(y, y + rows);
            cv::blendLinear(first.rowRange(y, y + rows), second.rowRange(y, y + rows),
                            w1.rowRange(y, y + rows), w2.rowRange(y, y + rows), band);
        });
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
BENCHMARK(BM_BlendLinear)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The packed kernels on 6000 x 4000 32-bit pixels.
enum PackedKernel
{
    RGBA,
    ARGB,
    RGB0_ALPHA_PLANE,
    ZRGB_ALPHA_PLANE,
    RGB0_SOURCE_ALPHA,
    ZRGB_SOURCE_ALPHA,
};

void BM_Packed(benchmark::State& state)
{
    cv::Mat dst = RandomMat(CV_8UC4, 1);
    const cv::Mat src = RandomMat(CV_8UC4, 2);
    const cv::Mat alpha = RandomMat(CV_8UC1, 3);
    const auto kernel = static_cast<PackedKernel>(state.range(0));
    for (auto _ : state) {
        InBands([&](int y, int rows) {
            std::uint8_t* d = RowPtr(dst, y);
            const std::uint8_t* s = RowPtr(src, y);
            const std::uint8_t* a = RowPtr(alpha, y);
            // Decided once per band rather than per pixel. Only the two ALPHA_PLANE cases read the
            // separate weight plane.
            switch (kernel) {
                case RGBA:
                    BlendRGBA32(d, Stride(dst), s, Stride(src), kWidth, rows, 200);
                    break;
                case ARGB:
                    BlendARGB32(d, Stride(dst), s, Stride(src), kWidth, rows, 200);
                    break;
                case RGB0_ALPHA_PLANE:
                    BlendRGB032(d, Stride(dst), s, Stride(src), a, Stride(alpha), kWidth, rows, 200);
                    break;
                case ZRGB_ALPHA_PLANE:
                    Blend0RGB32(d, Stride(dst), s, Stride(src), a, Stride(alpha), kWidth, rows, 200);
                    break;
                case RGB0_SOURCE_ALPHA:
                    BlendRGB0_A_32(d, Stride(dst), s, Stride(src), kWidth, rows, 200);
                    break;
                case ZRGB_SOURCE_ALPHA:
                    Blend0RGB_A_32(d, Stride(dst), s, Stride(src), kWidth, rows, 200);
                    break;
            }
        });
        benchmark::ClobberMemory();
    }
    Report(state, dst);
}
BENCHMARK(BM_Packed)
    ->ArgName("kernel")
    ->DenseRange(RGBA, ZRGB_SOURCE_ALPHA)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
