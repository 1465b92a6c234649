/*
 * Blurs a frame by averaging, for each pixel of a small copy, samples taken along a path: towards
 * a centre, along a spiral round it, or along a straight line. SetSettings picks the path through
 * a member pointer; processing then runs Reduce, Blur and Enlarge in that order, because Reduce
 * also configures the enlarger and Blur sets the sample count the paths read. Zoom and spiral
 * share one averaging loop and supply only sample positions, in forms for one, four and eight
 * samples that must agree bit for bit. The line blur mirrors the borders instead and sums whole
 * shifted rows. Sample count, resizer settings and spiral tables live in the object between calls,
 * so one object must handle one frame at a time.
 */
#include <ImageFx/Effects/BlurRadial.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include "Kernels/CpuDispatch.h"

#include <PictureParams/SettingsEffectBlurRadial.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

constexpr float RADIAL_PI = 3.14159265358979323846f;

// Bytes of a pixel of the formats the blur works in (RGB24, BGR24).
constexpr int RADIAL_BYTES = 3;

// A coordinate rounded as the blur rounds them: +0.5, then truncated toward zero.
inline int RadialRound(float value)
{
    // Truncation toward zero makes the left and top edges wider than the others: -1.2 + 0.5 = -0.7
    // becomes 0 and still counts as column 0, while -1.6 becomes -1 and falls outside. The vector
    // forms truncate too, so a change to floor here would make them differ.
    return static_cast<int>(value + 0.5f);
}

// Declared ahead of the AVX2 section so that Zoom and Spiral can name them as template arguments
// in builds without it, where EightOf ignores the type and it may stay incomplete.
struct ZoomEight;
struct SpiralEight;

#if IMAGEFX_AVX2_DISPATCH
// The positions of samples k to k + 7 of a pixel in eight lanes, each lane worked out by the same
// single-precision operations as the scalar and four-lane forms, so that all give the same bytes.
struct ZoomEight
{
    // Twice the reciprocal of the working frame's height, as computed in Zoom.
    float step;

    IMAGEFX_TARGET_AVX2 void operator()(int x, int y, float dx, float dy, std::uint32_t, int k, __m256& fx,
                                        __m256& fy) const
    {
        // Lanes hold k, k + 1, ... k + 7 as floats, so lane order is sample order.
        const __m256 s = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(k)),
                                       _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f));
        const __m256 steps = _mm256_set1_ps(step);
        // The product is taken as (s * dx) * step, the grouping of the scalar expression. Grouping
        // it as s * (dx * step) could round differently and move a sample to a neighbouring pixel.
        fx = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)),
                           _mm256_mul_ps(_mm256_mul_ps(s, _mm256_set1_ps(dx)), steps));
        fy = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(y)),
                           _mm256_mul_ps(_mm256_mul_ps(s, _mm256_set1_ps(dy)), steps));
    }
};

struct SpiralEight
{
    // Height of the working frame as a float, the divisor of the radial scale.
    float h;
    // Samples per pixel, which is also the length of a table row.
    std::uint32_t n;
    // Highest row of the tables; larger distances are held to it so that the loads stay inside
    // them.
    std::uint32_t lastRow;
    // Borrowed from the vectors of the BlurRadial object, so the sampler must not outlive the next
    // rebuild of the tables.
    const float* sines;
    const float* cosines;

    IMAGEFX_TARGET_AVX2 void operator()(int x, int y, float dx, float dy, std::uint32_t dist, int k,
                                        __m256& fx, __m256& fy) const
    {
        // The caller has already dealt with distances 0 and 1, so the divisor is at least 2.
        const __m256 ux = _mm256_set1_ps(dx / static_cast<float>(dist));
        const __m256 uy = _mm256_set1_ps(dy / static_cast<float>(dist));
        const __m256 f = _mm256_set1_ps(2.0f * static_cast<float>(dist) / h);
        const __m256 s = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(k)),
                                       _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f));
        const __m256 a = _mm256_mul_ps(s, ux);
        const __m256 b = _mm256_mul_ps(s, uy);
        // Row dist starts at dist * n and sample k sits at k - 1 in it. With n = 25, dist = 10 and
        // k = 9 the entry is 10 * 25 + 9 - 1 = 258, and the eight lanes read 258 to 265, still in
        // row 10 because k + 7 <= n.
        const std::size_t entry =
            std::size_t{std::min(dist, lastRow)} * n + static_cast<std::uint32_t>(k) - 1;
        // Unaligned loads, as an entry can be at any index.
        const __m256 c = _mm256_loadu_ps(cosines + entry);
        const __m256 sn = _mm256_loadu_ps(sines + entry);
        // The vector (a, b) is turned by the angle of the table entry and scaled by f. With sine 0
        // and cosine 1 this comes down to x + 2 * k * dx / h, the zoom position.
        fx = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)),
                           _mm256_mul_ps(f, _mm256_sub_ps(_mm256_mul_ps(c, a), _mm256_mul_ps(sn, b))));
        fy = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(y)),
                           _mm256_mul_ps(f, _mm256_add_ps(_mm256_mul_ps(c, b), _mm256_mul_ps(sn, a))));
    }
};

// Adds the three colour bytes of the eight pixels held in 16-bit lanes (four a register) to sums.
IMAGEFX_TARGET_AVX2 inline void AddEightPixels(const __m256i& first, const __m256i& last, std::uint32_t* sums)
{
    // The aligned stores below need a 32-byte boundary.
    alignas(32) std::uint16_t lanes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), first);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 16), last);
    // Each pixel takes four lanes, and the fourth holds the first byte of the pixel after it, so
    // only lanes 0 to 2 count.
    for (int c = 0; c < 3; ++c) {
        for (int p = 0; p < 8; ++p)
            sums[c] += lanes[4 * p + c];
    }
}

// Samples 1 to n of a pixel eight at a time while eight remain: their positions from eight, rounded, those
// outside the frame replaced by the pixel's own offset, their four bytes gathered from base and added in
// 16-bit lanes, moved into the sums before 256 bytes could overflow a lane. Returns the first sample not
// taken.
template <class Eight>
IMAGEFX_TARGET_AVX2 int SampleEightAtATime(const Eight& eight, const std::uint8_t* base, int x, int y,
                                           float dx, float dy, std::uint32_t dist, int n, int w, int h,
                                           int stride, int ownOffset, std::uint32_t* sums)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i width = _mm256_set1_epi32(w);
    const __m256i height = _mm256_set1_epi32(h);
    const __m256i rowStep = _mm256_set1_epi32(stride);
    const __m256i pixelStep = _mm256_set1_epi32(RADIAL_BYTES);
    const __m256i own = _mm256_set1_epi32(ownOffset);
    __m256i first = _mm256_setzero_si256();
    __m256i last = _mm256_setzero_si256();
    int gathered = 0;
    int k = 1;
    for (; k + 7 <= n; k += 8) {
        __m256 fx;
        __m256 fy;
        eight(x, y, dx, dy, dist, k, fx, fy);
        // Adding a half and truncating matches RadialRound lane by lane.
        const __m256i sx = _mm256_cvttps_epi32(_mm256_add_ps(fx, half));
        const __m256i sy = _mm256_cvttps_epi32(_mm256_add_ps(fy, half));
        // The compare yields all ones or all zeros per lane. AVX2 offers only signed greater-than
        // here, hence > -1 for >= 0 and width > sx for sx < width.
        const __m256i inside = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(sx, minusOne), _mm256_cmpgt_epi32(sy, minusOne)),
            _mm256_and_si256(_mm256_cmpgt_epi32(width, sx), _mm256_cmpgt_epi32(height, sy)));
        // The replacement has to happen before the gather: an offset computed from a position
        // outside the frame must not reach a memory read. The byte-wise blend picks whole lanes
        // since each mask lane is uniform.
        const __m256i offsets = _mm256_blendv_epi8(
            own, _mm256_add_epi32(_mm256_mullo_epi32(sy, rowStep), _mm256_mullo_epi32(sx, pixelStep)),
            inside);
        // Scale 1 because the offsets are in bytes. Four bytes are read for a three-byte pixel,
        // which is why base must have spare bytes after the last pixel.
        const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offsets, 1);
        // The low four pixels go to first and the high four to last, each byte widened to 16 bits.
        first = _mm256_add_epi16(first, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(words)));
        last = _mm256_add_epi16(last, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(words, 1)));
        // At most 256 * 255 = 65280 has built up in a lane by now, which fits below 65536.
        if (++gathered == 256) {
            AddEightPixels(first, last, sums);
            first = _mm256_setzero_si256();
            last = _mm256_setzero_si256();
            gathered = 0;
        }
    }
    // Moves what has gathered since the last flush; with no samples taken it adds zeros.
    AddEightPixels(first, last, sums);
    return k;
}
#endif

// The eight-lane sampler where the build has AVX2 kernels, a placeholder elsewhere.
struct NoEight
{
};
#if IMAGEFX_AVX2_DISPATCH
// Aggregate initialisation fills the fields in their order of declaration, so the arguments must
// follow that order and have exactly matching types, as braces refuse narrowing.
template <class Eight, class... Args>
Eight EightOf(Args... args)
{
    return Eight{args...};
}
#else
// Takes the same arguments and drops them, which lets the callers be written once for both builds.
template <class Eight, class... Args>
NoEight EightOf(Args...)
{
    return {};
}
#endif

// Zoom, spiral or motion blur of a frame reduced to fit 512 x 512, scaled back to the frame's size.
class BlurRadial : public EffectBaseCSCOneInput<SettingsEffectBlurRadial>
{
public:
    // The factory pointer is moved into the base first, so the helper effects are made through
    // GetEffectFactory() and not through the emptied parameter.
    BlurRadial(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_enlarger(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_reducer(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_padder(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectPad::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectBlurRadial& settings) override
    {
        // The base takes the settings first, since the choice below reads them back through
        // GetCurrentSettings().
        EffectBaseCSCOneInput::SetSettings(settings);
        const SettingsEffectBlurRadial& s = GetCurrentSettings();
        switch (s.Mode) {
            case 0:
                // At a practically zero angle the spiral's rotation vanishes and its positions
                // equal the zoom's, so the table-free path serves.
                m_blur = std::fabs(s.Angle) < 1e-5 ? &BlurRadial::Zoom : &BlurRadial::Spiral;
                break;
            case 1:
                m_blur = &BlurRadial::Line;
                break;
            case 2:
                m_blur = &BlurRadial::Spiral;
                break;
            default:
                BOOST_THROW_EXCEPTION(AddStack(std::logic_error("Unknown mode")));
        }
    }
    using EffectBaseCSCOneInput::SetSettings;

    // Both formats have three bytes per pixel, which Centred checks and its offsets rely on. The
    // channels are treated alike, so their order does not matter.
    std::vector<int> GetAllowedPixelFormats() const override { return {PIX_FMT_RGB24, PIX_FMT_BGR24}; }

protected:
    // Frames of four-byte RGB formats are reduced in their own format and only the reduced copy goes to
    // RGB24 or BGR24 and back, its blur then enlarged in the frame's format: the colour conversions touch
    // the small copy rather than the whole frame, and as both they and the resizes are linear per channel
    // (alpha laid over black by the conversion, then opaque), the result differs from converting first
    // by rounding alone.
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        if (!IsFourByteRgb(frame->GetPixelFormat())) {
            EffectBaseCSCOneInput::ProcessInternalImpl(frame);
            return;
        }
        // Copied by value before the frame is replaced, as Enlarge needs the size the frame came
        // in with.
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        SP<IDataVideo> work = Reduce(frame);
        // Has to come before Blur, whose centred paths accept only three-byte pixels; the way back
        // comes before Enlarge so that the enlarging runs in the frame's own format.
        ConvertToAllowed(work);
        SP<IDataVideo> output = Blur(*work);
        ConvertToSource(output);
        frame = Enlarge(output, info);
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        // Same sequence as for four-byte formats, without the conversions around the blur.
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        SP<IDataVideo> output = Blur(*Reduce(frame));
        frame = Enlarge(output, info);
    }

private:
    static bool IsFourByteRgb(int format)
    {
        return format == PIX_FMT_BGRA || format == PIX_FMT_RGBA || format == PIX_FMT_ARGB ||
               format == PIX_FMT_ABGR;
    }

    // The working copy of the frame, reduced to fit 512 x 512; the resizers' settings follow the frame's
    // description.
    SP<IDataVideo> Reduce(const SP<IDataVideo>& frame)
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        // Both resizers are set up only when the description changes. Enlarge therefore depends on
        // Reduce having run on the same frame before it.
        if (info != m_info) {
            m_info = info;
            SettingsResizer reducer;
            reducer.Mode = SettingsResizer::MODE_SIZE;
            reducer.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
            reducer.Width = 512;
            reducer.Height = 512;
            reducer.AspectNum = info.aspectNum;
            reducer.AspectDen = info.aspectDen;
            reducer.ExactWidth = reducer.ExactHeight = true;
            reducer.Method = SettingsResizer::METHOD_FAST_BILINEAR;
            m_reducer->SetSettings(reducer);
            // Starts from the reducer's settings, so the aspect ratio and the exact-size flags
            // carry over and only fit, size and method differ.
            SettingsResizer enlarger = reducer;
            enlarger.Fit = SettingsResizer::FIT_EXACT;
            enlarger.Width = static_cast<int>(info.width);
            enlarger.Height = static_cast<int>(info.height);
            enlarger.Method = SettingsResizer::METHOD_BICUBLIN;
            m_enlarger->SetSettings(enlarger);
        }
        // A second pointer to the frame is handed over, so the caller's own pointer is left as it
        // was.
        SP<IDataVideo> work = frame;
        m_reducer->Process(work);
        return work;
    }

    // The chosen blur of the working copy, with the sample count of its size, into a new frame.
    SP<IDataVideo> Blur(const IDataVideo& work)
    {
        const Conf::FrameInfo workInfo = *work.GetFrameInfo();
        const double strength = GetCurrentSettings().Strength;
        // The longer side times the strength, rounded, then halved with truncation. A 512 x 288
        // copy at strength 0.1 gives 51.2, rounded to 51, so 25 samples. A result of 0 or 1 gives
        // no samples, and the blurs then copy the pixels.
        const long longer = std::lround(std::max(workInfo.width * strength, workInfo.height * strength));
        // A negative strength blurs nothing.
        m_samples = std::max(0, static_cast<int>(longer / 2));

        // A separate target is needed because the blurs still read source pixels after
        // neighbouring output has been written.
        SP<IDataVideo> output = GetFrameFactory()->CreateDataVideo(work.GetPixelFormat(), &workInfo);
        (this->*m_blur)(work, *output);
        return output;
    }

    // The blurred copy back at the frame's size.
    SP<IDataVideo> Enlarge(SP<IDataVideo> output, const Conf::FrameInfo& info)
    {
        m_enlarger->Process(output);
        const Conf::FrameInfo outInfo = *output->GetFrameInfo();
        // If the resizer returned more columns or rows than asked for, the region is limited to
        // the frame's size, starting at the top left corner.
        if (outInfo.width > info.width || outInfo.height > info.height)
            output->SetRegion(0, 0, info.width, info.height);
        return output;
    }

    // The averaging shared by zoom and spiral: sample(x, y, dx, dy, dist, s) gives the position of sample
    // s = 1..n of the pixel (x, y) with its centre vector (dx, dy) and distance dist, sampleFour the
    // positions of samples s to s + 3 in the lanes of two vectors, each lane worked out by the same
    // single-precision operations as sample, so that both give the same bytes.
    template <class Sample, class SampleFour, class SampleEight>
    void Centred(const IDataVideo& source, IDataVideo& target, const Sample& sample,
                 const SampleFour& sampleFour, [[maybe_unused]] const SampleEight& sampleEight) const
    {
        // The AVX2 code is compiled for that target alone, so the processor is asked at run time
        // and the four-lane loop takes over where it is lacking.
        const bool eightAtATime = CpuDispatch::HasAvx2();
        const ConstPlane in = source.GetPlane(0);
        const Plane out = target.GetPlane(0);
        // glog's CHECK ends the program on a mismatch; a different pixel size would make the
        // offsets and the fourth-byte handling below wrong.
        CHECK_EQ(PixFmtDescription::Find(source.GetPixelFormat())->bytesPerPixel[0], RADIAL_BYTES);
        const int w = static_cast<int>(source.GetFrameInfo()->width);
        const int h = static_cast<int>(source.GetFrameInfo()->height);
        const SettingsEffectBlurRadial& s = GetCurrentSettings();
        // X and Y are fractions of the frame, so 0.5 and 0.5 put the centre in the middle.
        const float cx = static_cast<float>(w * s.X);
        const float cy = static_cast<float>(h * s.Y);
        const int n = m_samples;
        const std::ptrdiff_t stride = in.stride;
        // The samples are read four bytes at a time, a pixel and the next one's first byte, from a copy of
        // the frame at the same stride with bytes to spare after its last pixel.
        const std::size_t span = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h - 1) +
                                 static_cast<std::size_t>(w) * RADIAL_BYTES;
        // Reading four bytes at the last pixel goes one byte past span, into the spare ones. The
        // span stops at the last pixel of the last row, so row padding after it is not read from
        // the frame.
        std::vector<std::uint8_t> padded(span + 16);
        std::memcpy(padded.data(), in.data, span);
        const std::uint8_t* base = padded.data();
        // Each call writes only the output rows of its range and just reads what it shares, so the
        // split into ranges does not affect the result.
        ForStripes(cv::Range(0, h), std::int64_t{w} * n, [&](const cv::Range& rows) {
            alignas(16) std::int32_t offsets[4];
            const cv::v_float32x4 half = cv::v_setall_f32(0.5f);
            const cv::v_int32x4 zero = cv::v_setzero_s32();
            const cv::v_int32x4 width = cv::v_setall_s32(w);
            const cv::v_int32x4 height = cv::v_setall_s32(h);
            const cv::v_int32x4 rowStep = cv::v_setall_s32(static_cast<int>(stride));
            const cv::v_int32x4 pixelStep = cv::v_setall_s32(RADIAL_BYTES);
            for (int y = rows.start; y < rows.end; ++y) {
                const std::uint8_t* src = in.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                std::uint8_t* dst = out.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* own = src + x * RADIAL_BYTES;
                    std::uint8_t* result = dst + x * RADIAL_BYTES;
                    // The vector points from the pixel to the centre, so growing sample numbers
                    // move towards it.
                    const float dx = cx - static_cast<float>(x);
                    const float dy = cy - static_cast<float>(y);
                    // The distance is rounded to a whole number because it also selects the row of
                    // the spiral's tables.
                    const auto dist = static_cast<std::uint32_t>(std::sqrt(dx * dx + dy * dy) + 0.5f);
                    // Pixels at the centre are copied. This also keeps distance 0 from the spiral,
                    // which divides by it.
                    if (dist <= 1) {
                        std::copy(own, own + RADIAL_BYTES, result);
                        continue;
                    }
                    // The pixel itself is the first of the n + 1 values averaged.
                    std::uint32_t sum0 = own[0];
                    std::uint32_t sum1 = own[1];
                    std::uint32_t sum2 = own[2];
                    // Samples outside the frame count as the pixel: their offset is the pixel's own.
                    const cv::v_int32x4 ownOffset = cv::v_setall_s32(
                        static_cast<int>(static_cast<std::ptrdiff_t>(y) * stride + x * RADIAL_BYTES));
                    // Four samples' pixels side by side in 16-bit lanes, two in each half, added into the
                    // sums before 256 bytes could overflow a lane.
                    cv::v_uint16x8 firstTwo = cv::v_setzero_u16();
                    cv::v_uint16x8 lastTwo = cv::v_setzero_u16();
                    int gathered = 0;
                    // Lanes 3, 7, 11 and 15 hold the fourth byte of each read, which belongs to
                    // the next pixel, and are left out. The vectors and the counter are cleared so
                    // that gathering can go on.
                    const auto addLanes = [&] {
                        alignas(16) std::uint16_t lanes[16];
                        cv::v_store_aligned(lanes, firstTwo);
                        cv::v_store_aligned(lanes + 8, lastTwo);
                        sum0 += std::uint32_t{lanes[0]} + lanes[4] + lanes[8] + lanes[12];
                        sum1 += std::uint32_t{lanes[1]} + lanes[5] + lanes[9] + lanes[13];
                        sum2 += std::uint32_t{lanes[2]} + lanes[6] + lanes[10] + lanes[14];
                        firstTwo = cv::v_setzero_u16();
                        lastTwo = cv::v_setzero_u16();
                        gathered = 0;
                    };
                    // Offsets are multiples of three plus row starts, so a word is often
                    // unaligned; memcpy reads it without an alignment demand.
                    const auto word = [base](std::int32_t offset) {
                        std::uint32_t value;
                        std::memcpy(&value, base + offset, sizeof(value));
                        return value;
                    };
                    // One counter runs through all three loops, each going on where the last
                    // stopped. With n = 31 and AVX2, the eights take samples 1 to 24, the fours 25
                    // to 28 and the last loop 29 to 31.
                    int k = 1;
#if IMAGEFX_AVX2_DISPATCH
                    if (eightAtATime) {
                        // Starts at zero, since the pixel's own bytes are already in sum0 to sum2.
                        std::uint32_t sums[3] = {0, 0, 0};
                        k = SampleEightAtATime(
                            sampleEight, base, x, y, dx, dy, dist, n, w, h, static_cast<int>(stride),
                            static_cast<int>(static_cast<std::ptrdiff_t>(y) * stride + x * RADIAL_BYTES),
                            sums);
                        sum0 += sums[0];
                        sum1 += sums[1];
                        sum2 += sums[2];
                    }
#endif
                    for (; k + 3 <= n; k += 4) {
                        const auto [fx, fy] = sampleFour(x, y, dx, dy, dist, k);
                        const cv::v_int32x4 sx = cv::v_trunc(fx + half);
                        const cv::v_int32x4 sy = cv::v_trunc(fy + half);
                        const cv::v_int32x4 inside =
                            (sx >= zero) & (sy >= zero) & (sx < width) & (sy < height);
                        // Positions outside are swapped for the pixel's own offset before any word
                        // is loaded.
                        cv::v_store_aligned(offsets,
                                            cv::v_select(inside, sy * rowStep + sx * pixelStep, ownOffset));
                        const cv::v_uint32x4 words(word(offsets[0]), word(offsets[1]), word(offsets[2]),
                                                   word(offsets[3]));
                        cv::v_uint16x8 first, last;
                        cv::v_expand(cv::v_reinterpret_as_u8(words), first, last);
                        firstTwo += first;
                        lastTwo += last;
                        if (++gathered == 256)
                            addLanes();
                    }
                    // Needed after the loop for the groups gathered since the last flush;
                    // otherwise they would be lost from the average.
                    addLanes();
                    for (; k <= n; ++k) {
                        const auto [fx, fy] = sample(x, y, dx, dy, dist, k);
                        const int sx = RadialRound(fx);
                        const int sy = RadialRound(fy);
                        // Starts at the pixel itself, which stays in use when the position is
                        // outside the frame.
                        const std::uint8_t* p = own;
                        if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                            p = in.GetOffsetPtr(static_cast<std::uint32_t>(sx * RADIAL_BYTES),
                                                static_cast<std::uint32_t>(sy));
                        sum0 += p[0];
                        sum1 += p[1];
                        sum2 += p[2];
                    }
                    // Samples outside the frame were replaced, not skipped, so the divisor is the
                    // same for all pixels. The division truncates: a sum of 1000 over 26 values
                    // gives 38.
                    const auto count = static_cast<std::uint32_t>(n + 1);
                    result[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, sum0 / count));
                    result[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, sum1 / count));
                    result[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, sum2 / count));
                }
            }
        });
    }

    void Zoom(const IDataVideo& source, IDataVideo& target)
    {
        // Height scales both axes, so a sample stays on the straight line to the centre. Sample k
        // covers the fraction 2k / h of the way: at height 288, sample 36 is a quarter of the way,
        // sample 144 is on the centre and later ones pass beyond it.
        const float step = 2.0f / static_cast<float>(source.GetFrameInfo()->height);
        const cv::v_float32x4 steps = cv::v_setall_f32(step);
        const cv::v_float32x4 firstFour(0.0f, 1.0f, 2.0f, 3.0f);
        Centred(
            source, target,
            [step](int x, int y, float dx, float dy, std::uint32_t, int k) {
                const float s = static_cast<float>(k);
                return std::pair<float, float>(static_cast<float>(x) + s * dx * step,
                                               static_cast<float>(y) + s * dy * step);
            },
            [&](int x, int y, float dx, float dy, std::uint32_t, int k) {
                // Same grouping of operations as in the scalar form above, so the lanes round
                // alike.
                const cv::v_float32x4 s = cv::v_setall_f32(static_cast<float>(k)) + firstFour;
                return std::pair<cv::v_float32x4, cv::v_float32x4>(
                    cv::v_setall_f32(static_cast<float>(x)) + s * cv::v_setall_f32(dx) * steps,
                    cv::v_setall_f32(static_cast<float>(y)) + s * cv::v_setall_f32(dy) * steps);
            },
            EightOf<ZoomEight>(step));
    }

    void Spiral(const IDataVideo& source, IDataVideo& target)
    {
        // Must come before the data pointers are taken, as a rebuild can reallocate the vectors.
        BuildSpiralTables(*source.GetFrameInfo());
        const float h = static_cast<float>(source.GetFrameInfo()->height);
        const std::uint32_t n = static_cast<std::uint32_t>(m_samples);
        // The distance is rounded while the row count is truncated, so the row index is clamped
        // rather than assumed to fit.
        const std::uint32_t lastRow = m_rows > 0 ? m_rows - 1 : 0;
        const float* sines = m_sines.data();
        const float* cosines = m_cosines.data();
        const cv::v_float32x4 firstFour(0.0f, 1.0f, 2.0f, 3.0f);
        Centred(
            source, target,
            [&](int x, int y, float dx, float dy, std::uint32_t dist, int k) {
                const float ux = dx / static_cast<float>(dist);
                const float uy = dy / static_cast<float>(dist);
                // Multiplied by the unit vector this restores dx and dy, so sample k is as far
                // from the pixel as in the zoom, only in a turned direction.
                const float f = 2.0f * static_cast<float>(dist) / h;
                const float a = static_cast<float>(k) * ux;
                const float b = static_cast<float>(k) * uy;
                const std::size_t entry =
                    std::size_t{std::min(dist, lastRow)} * n + static_cast<std::uint32_t>(k) - 1;
                const float c = cosines[entry];
                const float sn = sines[entry];
                return std::pair<float, float>(static_cast<float>(x) + f * (c * a - sn * b),
                                               static_cast<float>(y) + f * (c * b + sn * a));
            },
            [&](int x, int y, float dx, float dy, std::uint32_t dist, int k) {
                const cv::v_float32x4 ux = cv::v_setall_f32(dx / static_cast<float>(dist));
                const cv::v_float32x4 uy = cv::v_setall_f32(dy / static_cast<float>(dist));
                const cv::v_float32x4 f = cv::v_setall_f32(2.0f * static_cast<float>(dist) / h);
                const cv::v_float32x4 s = cv::v_setall_f32(static_cast<float>(k)) + firstFour;
                const cv::v_float32x4 a = s * ux;
                const cv::v_float32x4 b = s * uy;
                const std::size_t entry =
                    std::size_t{std::min(dist, lastRow)} * n + static_cast<std::uint32_t>(k) - 1;
                // Entries of successive samples lie side by side, so one load serves four; k + 3
                // <= n keeps it within the row.
                const cv::v_float32x4 c = cv::v_load(cosines + entry);
                const cv::v_float32x4 sn = cv::v_load(sines + entry);
                return std::pair<cv::v_float32x4, cv::v_float32x4>(
                    cv::v_setall_f32(static_cast<float>(x)) + f * (c * a - sn * b),
                    cv::v_setall_f32(static_cast<float>(y)) + f * (c * b + sn * a));
            },
            EightOf<SpiralEight>(h, n, lastRow, sines, cosines));
    }

    // The spiral's sines and cosines per distance from the centre and step, kept while the working frame,
    // the centre, the angle and the sample count stay.
    void BuildSpiralTables(const Conf::FrameInfo& info)
    {
        const SettingsEffectBlurRadial& s = GetCurrentSettings();
        // The height, width, centre, angle and sample count all shape the tables, so a change in
        // any of them forces a rebuild.
        if (m_tablesBuilt && info == m_tableInfo && s.X == m_tableX && s.Y == m_tableY &&
            s.Angle == m_tableAngle && m_samples == m_tableSamples)
            return;
        const double w = info.width;
        const double h = info.height;
        // The farther side of the centre on each axis, with a pixel to spare, so that the rows
        // cover the most distant corner. For 512 x 288 centred: 257 and 145 give 295 rows, 0 to
        // 294, and the corner's distance of 293.7 rounds to 294.
        const double ex = w * std::max(1.0 - s.X, s.X) + 1.0;
        const double ey = h * std::max(1.0 - s.Y, s.Y) + 1.0;
        const auto rows = static_cast<std::uint32_t>(std::sqrt(ex * ex + ey * ey));
        const auto n = static_cast<std::size_t>(m_samples);
        // Row 0 keeps sine 0 and cosine 1, which means no rotation.
        m_sines.assign(rows * n, 0.0f);
        m_cosines.assign(rows * n, 1.0f);
        if (rows > 1 && n > 0) {
            // The turn per sample, so that sample n reaches the whole angle scaled by distance
            // over width.
            const float step = static_cast<float>(s.Angle * RADIAL_PI / 180.0) / static_cast<float>(n);
            for (std::uint32_t r = 1; r < rows; ++r) {
                // Rotation grows with distance. At 90 degrees and width 512, the last sample of a
                // pixel 256 away is turned by 90 * 256 / 512 = 45 degrees.
                const float alpha = static_cast<float>(r) * step / static_cast<float>(w);
                for (std::size_t k = 1; k <= n; ++k) {
                    m_sines[r * n + k - 1] = std::sin(static_cast<float>(k) * alpha);
                    m_cosines[r * n + k - 1] = std::cos(static_cast<float>(k) * alpha);
                }
            }
        }
        // The inputs are recorded with the tables, for the comparison at the top of the next call.
        m_rows = rows;
        m_tableInfo = info;
        m_tableX = s.X;
        m_tableY = s.Y;
        m_tableAngle = s.Angle;
        m_tableSamples = m_samples;
        m_tablesBuilt = true;
    }

    void Line(const IDataVideo& source, IDataVideo& target)
    {
        const int n = m_samples;
        const float theta = static_cast<float>(GetCurrentSettings().Angle * RADIAL_PI / 180.0);
        std::vector<SettingsEffectBlurRadial::TraceItem> trace;
        // Runs to both sides of the pixel, so the blur is centred on it. With n = 0 only the
        // offset (0, 0) remains and the pixels are copied.
        for (int i = -n; i <= n; ++i) {
            const SettingsEffectBlurRadial::TraceItem offset(
                static_cast<int>(std::lround(static_cast<float>(i) * std::cos(theta))),
                static_cast<int>(std::lround(static_cast<float>(i) * std::sin(theta))));
            // Rounding can repeat an offset, and a repeat would weigh double. At 45 degrees, steps
            // 1 and 2 give 0.71 and 1.41, both rounded to 1. Comparing with the last entry is
            // enough, because equal offsets on a straight line are neighbours.
            if (trace.empty() || !(trace.back() == offset))
                trace.push_back(offset);
        }
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        // Finds how far the trace reaches past the pixel on each side; these become the mirrored
        // margins, so that no shifted row leaves the padded frame.
        for (const auto& offset : trace) {
            left = std::max(left, -offset.x);
            right = std::max(right, offset.x);
            top = std::max(top, -offset.y);
            bottom = std::max(bottom, offset.y);
        }
        // The source is const, so the padder gets a clone to work on.
        SP<IDataVideo> padded = source.Clone(IDataVideo::ShareData);
        m_padder->SetSettings(
            SettingsEffectPad(CropInfo(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(right),
                                       static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(bottom)),
                              SettingsEffectPad::PAD_MIRROR));
        m_padder->Process(padded);

        // The cast selects the const overload of GetPlane, as the padded pixels are only read.
        const ConstPlane in = static_cast<const IDataVideo&>(*padded).GetPlane(0);
        const Plane out = target.GetPlane(0);
        const int bpp = PixFmtDescription::Find(source.GetPixelFormat())->bytesPerPixel[0];
        const int w = static_cast<int>(source.GetFrameInfo()->width);
        const int h = static_cast<int>(source.GetFrameInfo()->height);
        // The number of distinct offsets, not 2n + 1. It is at least 1, since Blur keeps the
        // sample count from going negative.
        const auto count = static_cast<std::uint32_t>(trace.size());
        // Byte offsets use the padded plane's stride, so they can be worked out only after
        // padding. They may be negative, hence the signed type.
        std::vector<std::ptrdiff_t> offsets;
        for (const auto& offset : trace)
            offsets.push_back(static_cast<std::ptrdiff_t>(offset.y) * in.stride + offset.x * bpp);
        ForStripes(cv::Range(0, h), w * static_cast<std::int64_t>(count), [&](const cv::Range& rows) {
            // Belongs to one call of the lambda, so ranges do not share it.
            std::vector<std::uint32_t> sums(static_cast<std::size_t>(w * bpp));
            for (int y = rows.start; y < rows.end; ++y) {
                std::fill(sums.begin(), sums.end(), 0u);
                // In the padded plane, pixel (0, y) of the frame sits at column left and row y +
                // top.
                const std::uint8_t* origin = in.GetOffsetPtr(static_cast<std::uint32_t>(left * bpp),
                                                             static_cast<std::uint32_t>(y + top));
                // Adding a whole row per offset keeps the inner loop a plain run over bytes, with
                // each byte of a pixel summed in its own place.
                for (const std::ptrdiff_t offset : offsets) {
                    const std::uint8_t* row = origin + offset;
                    for (std::size_t i = 0; i < sums.size(); ++i)
                        sums[i] += row[i];
                }
                std::uint8_t* dst = out.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                for (std::size_t i = 0; i < sums.size(); ++i)
                    dst[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, sums[i] / count));
            }
        });
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_enlarger;
    SP<IOneInputEffectVideo> m_reducer;
    SP<IOneInputEffectVideo> m_padder;
    // Not const member functions, because the spiral rebuilds its tables and the line sets up the
    // padder. Zoom applies until settings are given.
    void (BlurRadial::*m_blur)(const IDataVideo&, IDataVideo&) = &BlurRadial::Zoom;
    // Description of the last frame the resizers were set up for; the zeros make the first real
    // frame configure them.
    Conf::FrameInfo m_info{0, 0, 0, 0};
    // Written by Blur before each run and read by the three blurs and the table builder.
    int m_samples = 0;

    // From here to m_tableSamples are the inputs the tables were built from, valid only once this
    // flag is set.
    bool m_tablesBuilt = false;
    Conf::FrameInfo m_tableInfo{0, 0, 0, 0};
    double m_tableX = 0.0;
    double m_tableY = 0.0;
    double m_tableAngle = 0.0;
    int m_tableSamples = 0;
    std::uint32_t m_rows = 0;
    // Both tables hold m_rows rows of m_tableSamples entries, with sample 1 at the start of a row.
    std::vector<float> m_sines;
    std::vector<float> m_cosines;
};

}  // namespace

// The class is local to this source, so callers reach it only through the interface returned here.
SP<IOneInputEffectVideo> CreateBlurRadial(const SP<const IEffectFactory>& effectFactory,
                                          const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BlurRadial(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
