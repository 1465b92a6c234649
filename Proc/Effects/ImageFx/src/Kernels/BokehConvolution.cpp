#include <ImageFx/Kernels/BokehConvolution.h>

#include "Kernels/BokehRows.h"
#include "Kernels/CpuDispatch.h"

#include <MediaCore/Frames/ForStripes.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cstddef>

namespace Zelbor {
namespace Proc {
namespace {

// Floats per row of a working buffer: a multiple of 8.
std::size_t BokehRowFloats(std::size_t floats)
{
    return (floats + 7) / 8 * 8;
}

// Rows of the convolution a thread takes at a time: each costs the whole kernel over a row, so stripes of a
// few rows keep every thread busy to the end on a frame of a few hundred rows (stripes of the usual 64 rows
// left most threads idle: 341 rows made 5 stripes).
constexpr int CONVOLVED_ROWS_PER_STRIPE = 4;
// Rows of the padded copy a thread takes at a time: cheap rows, on the threads already woken for the
// convolution.
constexpr int PADDED_ROWS_PER_STRIPE = 16;

// Runs stripe(range) over rows 0..rows in stripes of about rowsPerStripe rows on OpenCV's threads, or at
// once on the caller's thread when parallel is false.
template <class F>
void ForRowStripes(bool parallel, int rows, int rowsPerStripe, const F& stripe)
{
    const cv::Range all(0, rows);
    if (!parallel) {
        stripe(all);
        return;
    }
    cv::parallel_for_(all, stripe, std::max(1.0, static_cast<double>(rows) / rowsPerStripe));
}

}  // namespace

void BokehConvolve(const ConstPlane& source, std::uint32_t w, std::uint32_t h,
                   const std::vector<float>& kernel, std::uint32_t kw, std::uint32_t kh, float sum,
                   float threshold, float gain, const Plane& target)
{
    const std::uint32_t left = kw / 2;
    const std::uint32_t top = kh / 2;
    const std::size_t paddedRow = std::size_t{w + kw} * 3;
    const std::size_t paddedRows = kh + h;
    // Rows of the accumulator are added in whole blocks of 8 floats, reading up to 7 floats past a padded
    // row: the buffer has room for them after its last row.
    std::vector<float> padded(BokehRowFloats(paddedRow * paddedRows) + 8, 0.0f);
    const auto at = [&](std::size_t row, std::size_t pixel) {
        return padded.data() + row * paddedRow + pixel * 3;
    };

    // Frames too small to share out are worked on the caller's thread; the cost is the convolution's.
    const bool parallel = std::int64_t{w} * h * kw * kh >= STRIPE_PARALLEL_PIXELS;
    ForRowStripes(parallel, static_cast<int>(h), PADDED_ROWS_PER_STRIPE, [&](const cv::Range& rows) {
        for (int r = rows.start; r < rows.end; ++r) {
            const auto y = static_cast<std::uint32_t>(r);
            const std::uint8_t* row = source.GetOffsetPtr(0, y);
            float* out = at(y + top, left);
            for (std::uint32_t i = 0; i < 3 * w; ++i) {
                float v = static_cast<float>(row[i]) / 255.0f;
                if (threshold < v)
                    v *= gain;
                out[i] = v;
            }
            // Mirrored about the first and the last frame column, the edge not repeated.
            for (std::uint32_t c = 0; c < left; ++c)
                std::copy_n(at(y + top, 2 * left - c), 3, at(y + top, c));
            const std::size_t last = left + w - 1;
            for (std::uint32_t d = 1; d <= kw - left; ++d)
                std::copy_n(at(y + top, last - d), 3, at(y + top, last + d));
        }
    });
    for (std::uint32_t r = 0; r < top; ++r)
        std::copy_n(at(2 * top - r, 0), paddedRow, at(r, 0));
    const std::size_t lastRow = top + h - 1;
    for (std::uint32_t d = 1; d <= kh - top; ++d)
        std::copy_n(at(lastRow - d, 0), paddedRow, at(lastRow + d, 0));

    const std::size_t rowFloats = std::size_t{3} * w;
    const std::size_t blockFloats = BokehRowFloats(rowFloats);
    const float* weights = kernel.data();
    static const BokehRows::Kernel sumRow = BokehRows::Pick();
    ForRowStripes(parallel, static_cast<int>(h), CONVOLVED_ROWS_PER_STRIPE, [&](const cv::Range& rows) {
        std::vector<float> acc(BokehRowFloats(rowFloats));
        for (int y = rows.start; y < rows.end; ++y) {
            float* a = acc.data();
            sumRow(padded.data() + static_cast<std::size_t>(y) * paddedRow, paddedRow, weights, kw, kh, a,
                   blockFloats);
            std::uint8_t* row = target.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
            for (std::size_t i = 0; i < rowFloats; ++i) {
                const double value = static_cast<double>(a[i] * 255.0f / sum) + 0.5;
                row[i] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
            }
        }
    });
}

namespace BokehRows {

void Vector128(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
               std::uint32_t kh, float* sums, std::size_t blockFloats)
{
    std::fill(sums, sums + blockFloats, 0.0f);
    for (std::uint32_t ky = 0; ky < kh; ++ky) {
        const float* paddedLine = line + std::size_t{ky} * paddedRow;
        for (std::uint32_t kx = 0; kx < kw; ++kx) {
            const float k = weights[std::size_t{ky} * kw + kx];
            if (k == 0.0f)
                continue;
            const float* p = paddedLine + std::size_t{kx} * 3;
            const cv::v_float32x4 weight = cv::v_setall_f32(k);
            for (std::size_t i = 0; i < blockFloats; i += 8) {
                const cv::v_float32x4 low = cv::v_load(sums + i) + cv::v_load(p + i) * weight;
                const cv::v_float32x4 high = cv::v_load(sums + i + 4) + cv::v_load(p + i + 4) * weight;
                cv::v_store(sums + i, low);
                cv::v_store(sums + i + 4, high);
            }
        }
    }
}

Kernel Pick()
{
    return CpuDispatch::HasAvx512Vbmi() ? &Avx512 : &Vector128;
}

#if !IMAGEFX_AVX512_DISPATCH
void Avx512(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
            std::uint32_t kh, float* sums, std::size_t blockFloats)
{
    Vector128(line, paddedRow, weights, kw, kh, sums, blockFloats);
}
#endif

}  // namespace BokehRows
}  // namespace Proc
}  // namespace Zelbor
