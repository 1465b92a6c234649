#include <ImageFx/Effects/BlurBokeh.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>
#include <ImageFx/Kernels/BokehConvolution.h>

#include "Kernels/CpuDispatch.h"

#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Frames/CubicEnlarge.h>
#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The blender's opacity: 255 - 255 Strength, truncated, low eight bits.
int BokehOpacity(double strength)
{
    return static_cast<int>(static_cast<std::uint8_t>(static_cast<int>(255.0 - 255.0 * strength)));
}

// The blender's weights are opacity times mask, 0 to 255 * 255.
constexpr unsigned FULL_WEIGHT = 255u * 255u;

// Output rows enlarged, turned gray and blended at a time: a few rows of the photo's width stay in the
// second-level cache between the steps.
constexpr int CHUNK_ROWS = 8;

// Adds the bytes of a row to four interleaved counts, so that runs of one value do not wait on one
// counter; eight bytes are read at once and taken apart in registers.
void CountBytes(const std::uint8_t* row, std::uint32_t n,
                std::array<std::array<std::uint32_t, 256>, 4>& counts)
{
    std::uint32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, row + x, sizeof(bytes));
        ++counts[0][bytes & 0xFF];
        ++counts[1][(bytes >> 8) & 0xFF];
        ++counts[2][(bytes >> 16) & 0xFF];
        ++counts[3][(bytes >> 24) & 0xFF];
        ++counts[0][(bytes >> 32) & 0xFF];
        ++counts[1][(bytes >> 40) & 0xFF];
        ++counts[2][(bytes >> 48) & 0xFF];
        ++counts[3][bytes >> 56];
    }
    for (; x < n; ++x)
        ++counts[0][row[x]];
}

// The bytes of a row through a 256-entry table, 64 at a time with byte permutes (two 128-entry halves,
// picked by each byte's top bit); returns where it stopped.
#if IMAGEFX_AVX512_DISPATCH
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::uint32_t MapBytesAvx512(const std::uint8_t* table,
                                                                                    std::uint8_t* row,
                                                                                    std::uint32_t n)
{
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    std::uint32_t x = 0;
    for (; x + 64 <= n; x += 64) {
        const __m512i v = _mm512_loadu_si512(row + x);
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
        _mm512_storeu_si512(row + x, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
    }
    return x;
}
#endif

// The bytes of a row through a 256-entry table, in place.
void MapBytes(const std::uint8_t* table, std::uint8_t* row, std::uint32_t n)
{
    std::uint32_t x = 0;
#if IMAGEFX_AVX512_DISPATCH
    if (CpuDispatch::HasAvx512Vbmi())
        x = MapBytesAvx512(table, row, n);
#endif
    for (; x < n; ++x)
        row[x] = table[row[x]];
}

// The blender's step: a moved toward b by weight / FULL_WEIGHT, rounded.
inline std::uint8_t Lerp(unsigned a, unsigned b, unsigned weight)
{
    return static_cast<std::uint8_t>((a * (FULL_WEIGHT - weight) + b * weight + FULL_WEIGHT / 2) /
                                     FULL_WEIGHT);
}

#if IMAGEFX_AVX2_DISPATCH
// Lerp of the eight low bytes of t toward those of s by eight weights: with d = s - t, Lerp is
// t + floor((d weight + FULL_WEIGHT / 2) / FULL_WEIGHT), whose numerator is an integer below 2^24 in
// magnitude and so exact in floats; the quotient, off by at most one after the multiplication by the
// inverse, is set right from its remainder.
IMAGEFX_TARGET_AVX2 inline __m256i LerpEightAvx2(const __m128i& t, const __m128i& s, const __m256& w)
{
    const __m256 full = _mm256_set1_ps(static_cast<float>(FULL_WEIGHT));
    const __m256i a = _mm256_cvtepu8_epi32(t);
    const __m256i b = _mm256_cvtepu8_epi32(s);
    const __m256 x = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(b, a)), w),
                                   _mm256_set1_ps(static_cast<float>(FULL_WEIGHT / 2)));
    const __m256 quotient =
        _mm256_floor_ps(_mm256_mul_ps(x, _mm256_set1_ps(1.0f / static_cast<float>(FULL_WEIGHT))));
    const __m256 rest = _mm256_sub_ps(x, _mm256_mul_ps(quotient, full));
    __m256i q = _mm256_cvtps_epi32(quotient);
    q = _mm256_sub_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(rest, full, _CMP_GE_OQ)));
    q = _mm256_add_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(rest, _mm256_setzero_ps(), _CMP_LT_OQ)));
    return _mm256_add_epi32(a, q);
}

// BlendRow sixteen three-byte pixels at a time, each pixel's mask spread over its three bytes; returns
// the pixels done.
IMAGEFX_TARGET_AVX2 std::uint32_t BlendRowAvx2(std::uint8_t* target, const std::uint8_t* source,
                                               const std::uint8_t* mask, std::uint32_t n, unsigned opacity)
{
    // Byte i of the 48 takes the mask of pixel i / 3.
    const __m128i spread[3] = {_mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
                               _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
                               _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    const __m256 scale = _mm256_set1_ps(static_cast<float>(opacity));
    std::uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) == 0xFFFF)
            continue;  // weight 0 keeps the blurred pixels
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_set1_epi8(-1))) == 0xFFFF) {
            // Weight 255 * opacity: Lerp is (t (255 - opacity) + s opacity + 127) / 255 rounded down, whose
            // numerator x stays below 65535, where x / 255 rounded down is (x + 1 + x / 256) / 256.
            const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - opacity));
            const __m256i take = _mm256_set1_epi16(static_cast<short>(opacity));
            for (std::uint32_t part = 0; part < 3; ++part) {
                auto* t = reinterpret_cast<__m128i*>(target + 3 * i + 16 * part);
                const auto* s = reinterpret_cast<const __m128i*>(source + 3 * i + 16 * part);
                const __m256i x = _mm256_add_epi16(
                    _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(t)), keep),
                                     _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(s)), take)),
                    _mm256_set1_epi16(127));
                const __m256i q = _mm256_srli_epi16(
                    _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
                _mm_storeu_si128(
                    t, _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(q, q), 0xD8)));
            }
            continue;
        }
        for (std::uint32_t part = 0; part < 3; ++part) {
            const __m128i partMasks = _mm_shuffle_epi8(m, spread[part]);
            const __m256 low = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(partMasks)), scale);
            const __m256 high =
                _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(partMasks, 8))), scale);
            auto* t = reinterpret_cast<__m128i*>(target + 3 * i + 16 * part);
            const auto* s = reinterpret_cast<const __m128i*>(source + 3 * i + 16 * part);
            const __m128i tv = _mm_loadu_si128(t);
            const __m128i sv = _mm_loadu_si128(s);
            const __m256i lowBytes = LerpEightAvx2(tv, sv, low);
            const __m256i highBytes = LerpEightAvx2(_mm_srli_si128(tv, 8), _mm_srli_si128(sv, 8), high);
            // Packing works within 128-bit halves: the words put back in order before the bytes.
            const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(lowBytes, highBytes), 0xD8);
            _mm_storeu_si128(
                t, _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
        }
    }
    return i;
}
#endif

// n three-byte pixels of target (the blurred row) moved toward those of source (the frame's) by the
// weight opacity * mask, as the blender moves them.
void BlendRow(std::uint8_t* target, const std::uint8_t* source, const std::uint8_t* mask, std::uint32_t n,
              unsigned opacity)
{
    std::uint32_t i = 0;
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2())
        i = BlendRowAvx2(target, source, mask, n, opacity);
#endif
    for (; i < n; ++i) {
        const unsigned w = opacity * mask[i];
        for (std::uint32_t c = 0; c < 3; ++c)
            target[3 * i + c] = Lerp(target[3 * i + c], source[3 * i + c], w);
    }
}

class BlurBokeh : public EffectBaseCSCOneInput<SettingsEffectBlurBokeh>
{
public:
    BlurBokeh(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_generator(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectVideoGenerator::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_reducer(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_shapeScaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
        m_converter->SetSettings(SubEffects::ConverterTo({PIX_FMT_GRAY8}));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Reset() override
    {
        EffectBaseCSCOneInput::Reset();
        m_kernelReady = false;
    }

    void SetSettings(const SettingsEffectBlurBokeh& settings) override
    {
        EffectBaseCSCOneInput::SetSettings(settings);
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        m_generator->SetSettings(s.Shape);
    }
    using EffectBaseCSCOneInput::SetSettings;

    std::vector<int> GetAllowedPixelFormats() const override { return {PIX_FMT_RGB24, PIX_FMT_BGR24}; }

protected:
    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        if (info != m_info) {
            m_info = info;
            SettingsResizer reducer;
            reducer.Mode = SettingsResizer::MODE_SIZE;
            reducer.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
            reducer.Width = 512;
            reducer.Height = 512;
            reducer.AspectNum = info.aspectNum;
            reducer.AspectDen = info.aspectDen;
            reducer.Method = SettingsResizer::METHOD_FAST_BILINEAR;
            m_reducer->SetSettings(reducer);
        }

        SP<IDataVideo> work = frame;
        m_reducer->Process(work);
        const std::uint32_t w = work->GetFrameInfo()->width;
        const std::uint32_t h = work->GetFrameInfo()->height;
        // The kernel's size follows from the working frame's: a frame of another working size gets its own.
        if (!m_kernelReady || w != m_kernelFrameWidth || h != m_kernelFrameHeight)
            BuildKernel(w, h);
        if (m_kernelSum == 0.0f)
            return;
        if (w <= m_kernelWidth || h <= m_kernelHeight) {
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Source frame is smaller than the bokeh shape"))
                                  << TagTranscodingErrorCode(SourceFrameTooSmall));
        }
        frame = Compose(*frame, *Blur(*work));
    }

private:
    // The shape picture scaled to the working frame, in gray, its highlights amplified, turned by 180
    // degrees; a kernel of zero sum (an all-black shape) is noted once and leaves frames as they are.
    void BuildKernel(std::uint32_t w, std::uint32_t h)
    {
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        SP<IDataVideo> shape;
        m_generator->Process(shape);
        const double sw = shape->GetFrameInfo()->width;
        const double sh = shape->GetFrameInfo()->height;
        SettingsResizer scaler;
        scaler.Mode = SettingsResizer::MODE_SCALE;
        scaler.Scale = std::min(w, h) * s.Value1 / std::min(sw, sh);
        scaler.ExactWidth = scaler.ExactHeight = true;
        scaler.Method = SettingsResizer::METHOD_BICUBLIN;
        m_shapeScaler->SetSettings(scaler);
        m_shapeScaler->Process(shape);
        m_converter->Process(shape);

        const ConstPlane plane = static_cast<const IDataVideo&>(*shape).GetPlane(0);
        m_kernelWidth = plane.widthBytes;
        m_kernelHeight = plane.rows;
        const std::size_t count = std::size_t{m_kernelWidth} * m_kernelHeight;
        m_kernel.assign(count, 0.0f);
        m_kernelSum = 0.0f;
        const auto threshold = static_cast<float>(s.Value6);
        const auto gain = static_cast<float>(s.Value2);
        for (std::uint32_t j = 0; j < m_kernelHeight; ++j) {
            const std::uint8_t* row = plane.GetOffsetPtr(0, j);
            for (std::uint32_t i = 0; i < m_kernelWidth; ++i) {
                float v = static_cast<float>(row[i]) / 255.0f;
                if (threshold < v)
                    v *= gain;
                m_kernel[count - 1 - (std::size_t{j} * m_kernelWidth + i)] = v;
                m_kernelSum += v;
            }
        }
        if (m_kernelSum == 0.0f)
            LOG(WARNING) << GetEffectId() << ": the bokeh shape is black, frames pass unchanged";
        m_kernelFrameWidth = w;
        m_kernelFrameHeight = h;
        m_kernelReady = true;
    }

    // The working frame, brightened, mirrored at its edges and convolved with the kernel.
    SP<IDataVideo> Blur(const IDataVideo& work) const
    {
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        SP<IDataVideo> blurred =
            GetFrameFactory()->CreateDataVideo(work.GetPixelFormat(), work.GetFrameInfo());
        BokehConvolve(work.GetPlane(0), work.GetFrameInfo()->width, work.GetFrameInfo()->height, m_kernel,
                      m_kernelWidth, m_kernelHeight, m_kernelSum, static_cast<float>(s.Value7),
                      static_cast<float>(s.Value3), blurred->GetPlane(0));
        return blurred;
    }

    // The mask's levels from the histogram of the gray blurred frame: 255 up to a threshold between its
    // 5th and 95th percentile brightness, falling linearly to the opacity at the 95th percentile and on
    // beyond it.
    std::array<std::uint8_t, 256> MaskTable(const std::array<std::uint64_t, 256>& histogram,
                                            std::uint64_t pixels) const
    {
        const auto tail = static_cast<std::uint64_t>(static_cast<double>(pixels) * 0.05);
        int lo = 0;
        for (std::uint64_t running = 0; lo < 256; ++lo) {
            running += histogram[static_cast<std::size_t>(lo)];
            if (running >= tail)
                break;
        }
        int hi = 255;
        for (std::uint64_t running = 0; hi >= 0; --hi) {
            running += histogram[static_cast<std::size_t>(hi)];
            if (running >= tail)
                break;
        }
        const double span = (hi - lo) * GetCurrentSettings().Value5;
        const int level = lo + static_cast<int>(std::trunc(span >= 0 ? span + 0.5 : span - 0.5));
        std::array<std::uint8_t, 256> table;
        table.fill(255);
        if (level < hi && level <= 255) {
            const int opacity = BokehOpacity(GetCurrentSettings().Value4);
            for (int v = std::max(level, 0); v <= 255; ++v) {
                const int q = ((v - level) * (opacity - 255)) / (hi - level);
                table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(255 + q, 0, 255));
            }
        }
        return table;
    }

    // The blurred working frame enlarged bicubically to the frame's size, laid under the frame through
    // the mask of its gray brightness (MaskTable): each pixel moves from the blurred one toward the
    // frame's by opacity times the mask. Two passes over the frame's rows, a few rows at a time, each
    // enlarging the rows anew: the first counts the gray levels, the second blends. Neither the enlarged
    // frame nor its gray or mask is ever stored whole.
    SP<IDataVideo> Compose(const IDataVideo& sharp, const IDataVideo& blurred) const
    {
        const Conf::FrameInfo& info = *sharp.GetFrameInfo();
        const int width = static_cast<int>(info.width);
        const int height = static_cast<int>(info.height);
        const ConstPlane small = blurred.GetPlane(0);
        const cv::Mat smallMat(static_cast<int>(small.rows), static_cast<int>(small.widthBytes / 3), CV_8UC3,
                               const_cast<std::uint8_t*>(small.data), static_cast<std::size_t>(small.stride));
        // The enlargement of an odd side goes one pixel beyond the frame, as the resizer's even sizes do.
        const cv::Size size(width + width % 2, height + height % 2);
        const CubicEnlarger enlarger(smallMat, size);
        const int grayCode =
            sharp.GetPixelFormat() == PIX_FMT_RGB24 ? cv::COLOR_RGB2GRAY : cv::COLOR_BGR2GRAY;
        // Rows y to y + n of the enlarged frame into colour (CHUNK_ROWS rows of the enlarged width) and,
        // in the frame's width, their gray into gray.
        const auto enlarge = [&](CubicEnlarger::Rows& rows, int y, int n, cv::Mat& colour, cv::Mat& gray) {
            for (int r = 0; r < n; ++r)
                rows.Make(y + r, colour.ptr<std::uint8_t>(r));
            cv::Mat grayRows = gray.rowRange(0, n);
            cv::cvtColor(colour.rowRange(0, n).colRange(0, width), grayRows, grayCode);
        };
        // The chunk's buffers, kept by each thread: of this size each would take fresh pages.
        const auto buffers = [&](cv::Mat& colour, cv::Mat& gray) {
            thread_local std::vector<std::uint8_t> colourBytes;
            thread_local std::vector<std::uint8_t> grayBytes;
            colourBytes.resize(std::max(colourBytes.size(), std::size_t{CHUNK_ROWS} * size.width * 3));
            grayBytes.resize(std::max(grayBytes.size(), std::size_t{CHUNK_ROWS} * size.width));
            colour = cv::Mat(CHUNK_ROWS, size.width, CV_8UC3, colourBytes.data());
            gray = cv::Mat(CHUNK_ROWS, width, CV_8UC1, grayBytes.data());
        };

        std::array<std::uint64_t, 256> histogram{};
        std::mutex merging;
        ForStripes(cv::Range(0, height), width, [&](const cv::Range& band) {
            cv::Mat colour, gray;
            buffers(colour, gray);
            CubicEnlarger::Rows rows(enlarger);
            std::array<std::array<std::uint32_t, 256>, 4> counts{};
            for (int y = band.start; y < band.end; y += CHUNK_ROWS) {
                const int n = std::min(CHUNK_ROWS, band.end - y);
                enlarge(rows, y, n, colour, gray);
                for (int r = 0; r < n; ++r)
                    CountBytes(gray.ptr<std::uint8_t>(r), static_cast<std::uint32_t>(width), counts);
            }
            const std::lock_guard<std::mutex> lock(merging);
            for (std::size_t v = 0; v < 256; ++v)
                histogram[v] += std::uint64_t{counts[0][v]} + counts[1][v] + counts[2][v] + counts[3][v];
        });
        const std::array<std::uint8_t, 256> table =
            MaskTable(histogram, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height));

        const auto opacity = static_cast<unsigned>(BokehOpacity(GetCurrentSettings().Value4));
        const ConstPlane source = sharp.GetPlane(0);
        SP<IDataVideo> result =
            GetFrameFactory()->CreateDataVideo(sharp.GetPixelFormat(), sharp.GetFrameInfo());
        const Plane target = result->GetPlane(0);
        ForStripes(cv::Range(0, height), width, [&](const cv::Range& band) {
            cv::Mat colour, gray;
            buffers(colour, gray);
            CubicEnlarger::Rows rows(enlarger);
            for (int y = band.start; y < band.end; y += CHUNK_ROWS) {
                const int n = std::min(CHUNK_ROWS, band.end - y);
                enlarge(rows, y, n, colour, gray);
                for (int r = 0; r < n; ++r) {
                    const auto row = static_cast<std::uint32_t>(y + r);
                    std::uint8_t* blended = colour.ptr<std::uint8_t>(r);
                    std::uint8_t* mask = gray.ptr<std::uint8_t>(r);
                    MapBytes(table.data(), mask, static_cast<std::uint32_t>(width));
                    BlendRow(blended, source.GetOffsetPtr(0, row), mask, static_cast<std::uint32_t>(width),
                             opacity);
                    std::memcpy(target.GetOffsetPtr(0, row), blended, static_cast<std::size_t>(width) * 3);
                }
            }
        });
        return result;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_generator;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_reducer;
    SP<IOneInputEffectVideo> m_shapeScaler;
    Conf::FrameInfo m_info{0, 0, 0, 0};
    bool m_kernelReady = false;
    std::uint32_t m_kernelFrameWidth = 0;
    std::uint32_t m_kernelFrameHeight = 0;
    std::uint32_t m_kernelWidth = 0;
    std::uint32_t m_kernelHeight = 0;
    std::vector<float> m_kernel;
    float m_kernelSum = 0.0f;
};

}  // namespace

SP<IOneInputEffectVideo> CreateBlurBokeh(const SP<const IEffectFactory>& effectFactory,
                                         const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BlurBokeh(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
