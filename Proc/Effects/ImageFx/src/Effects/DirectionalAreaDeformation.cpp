#include <ImageFx/Effects/DirectionalAreaDeformation.h>

#include "Composite/SubEffects.h"
#include "Kernels/CpuDispatch.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

#if IMAGEFX_AVX2_DISPATCH
// DeformationRowPrint where the processor has AVX2: 128 bytes at a time in sixteen 64-bit lanes, each
// mixing the next word in by a multiplication of its low half and its high half shifted down.
IMAGEFX_TARGET_AVX2 std::uint64_t DeformationRowPrintAvx2(const std::uint8_t* bytes, std::uint32_t length)
{
    const __m256i prime = _mm256_set1_epi64x(0x9E3779B1);
    __m256i lanes[4] = {_mm256_set1_epi64x(1), _mm256_set1_epi64x(2), _mm256_set1_epi64x(3),
                        _mm256_set1_epi64x(4)};
    std::uint32_t x = 0;
    for (; x + 128 <= length; x += 128) {
        for (int k = 0; k < 4; ++k) {
            const __m256i v = _mm256_xor_si256(
                lanes[k], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + x + 32 * k)));
            lanes[k] = _mm256_xor_si256(_mm256_mul_epu32(v, prime), _mm256_srli_epi64(v, 32));
        }
    }
    alignas(32) std::uint64_t words[16];
    for (int k = 0; k < 4; ++k)
        _mm256_store_si256(reinterpret_cast<__m256i*>(words + 4 * k), lanes[k]);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t word : words)
        h = (h ^ word) * 0x100000001B3ull;
    for (; x < length; ++x)
        h = (h ^ bytes[x]) * 0x100000001B3ull;
    return h;
}
#endif

// A 64-bit digest of the bytes of a row: four words at a time in four lanes, folded at the end (with
// AVX2, sixteen lanes).
std::uint64_t DeformationRowPrint(const std::uint8_t* bytes, std::uint32_t length)
{
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2())
        return DeformationRowPrintAvx2(bytes, length);
#endif
    constexpr std::uint64_t PRIME = 0x100000001B3ull;
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                              0x27D4EB2F165667C5ull};
    std::uint32_t x = 0;
    for (; x + 32 <= length; x += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, bytes + x + 8 * k, 8);
            lanes[k] = (lanes[k] ^ word) * PRIME;
            lanes[k] ^= lanes[k] >> 29;
        }
    }
    std::uint64_t h = lanes[0];
    for (int k = 1; k < 4; ++k)
        h = (h ^ lanes[k]) * PRIME;
    for (; x < length; ++x)
        h = (h ^ bytes[x]) * PRIME;
    return h;
}

// The digests of every row of every plane of a frame, the same on any number of threads.
using DeformationRowPrints = std::vector<std::vector<std::uint64_t>>;

DeformationRowPrints DeformationRows(const IDataVideo& frame)
{
    const int planes = GetPlanesCount(frame);
    DeformationRowPrints prints(static_cast<std::size_t>(planes));
    for (int p = 0; p < planes; ++p) {
        const ConstPlane plane = frame.GetPlane(p);
        if (plane.IsEmpty())
            continue;
        std::vector<std::uint64_t>& rows = prints[static_cast<std::size_t>(p)];
        rows.resize(plane.rows);
        ForStripes(cv::Range(0, static_cast<int>(plane.rows)), plane.widthBytes, [&](const cv::Range& range) {
            for (int y = range.start; y < range.end; ++y)
                rows[static_cast<std::size_t>(y)] = DeformationRowPrint(
                    plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), plane.widthBytes);
        });
    }
    return prints;
}

// The digest of a frame of the pixel format from its row digests.
std::uint64_t DeformationFold(int format, const DeformationRowPrints& prints)
{
    std::uint64_t digest = 1469598103934665603ull ^ static_cast<std::uint64_t>(format);
    for (const std::vector<std::uint64_t>& rows : prints)
        for (std::uint64_t h : rows)
            digest = (digest ^ h) * 0x100000001B3ull;
    return digest;
}

// One stroke segment's push, as the field update applies it pixel by pixel.
struct DeformationPush
{
    int x1, y1;
    float ux, uy, radius, span, peak;

    // The field entry n at (x, y) after the push.
    void Apply(int x, int y, std::pair<float, float>& n) const
    {
        const float fx = static_cast<float>(x - x1);
        const float fy = static_cast<float>(y - y1);
        const float a = (ux * fx + uy * fy) / radius;
        const float p = (ux * fy - uy * fx) / radius;
        float e;
        if (a < 0.0f)
            e = std::sqrt(a * a + p * p);
        else if (a > span)
            e = std::sqrt((a - span) * (a - span) + p * p);
        else
            e = std::abs(p);
        if (!(e < 1.0f))
            return;
        float m = peak;
        if (e >= 0.25f) {
            const double q = (static_cast<double>(e) - 0.25) / 0.75;
            m = static_cast<float>(peak * (2.0 * q * q * q - 3.0 * q * q + 1.0));
        }
        const float length = std::sqrt(n.first * n.first + n.second * n.second);
        if (length < 1e-5f) {
            n = {m * ux, m * uy};
        } else {
            const float k = std::max(m, length) / (m + length);
            n = {(n.first + m * ux) * k, (n.second + m * uy) * k};
        }
    }

    // Apply for the count entries of row y from column x on; where the processor has AVX2 eight at a time
    // with the same operations in the same order (every branch worked out, the result selected).
    void ApplyRow(int x, int y, int count, std::pair<float, float>* row) const
    {
        int i = 0;
#if IMAGEFX_AVX2_DISPATCH
        if (CpuDispatch::HasAvx2())
            i = ApplyRowAvx2(x, y, count, reinterpret_cast<float*>(row));
#endif
        for (; i < count; ++i)
            Apply(x + i, y, row[i]);
    }

#if IMAGEFX_AVX2_DISPATCH
    // peak (2q^3 - 3q^2 + 1) with q = (e - 0.25) / 0.75 for four distances, in doubles, rounded to floats.
    static IMAGEFX_TARGET_AVX2 __m128 FalloffAvx2(__m128 e, __m256d peak)
    {
        const __m256d q =
            _mm256_div_pd(_mm256_sub_pd(_mm256_cvtps_pd(e), _mm256_set1_pd(0.25)), _mm256_set1_pd(0.75));
        const __m256d cubic = _mm256_add_pd(
            _mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), q), q), q),
                          _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(3.0), q), q)),
            _mm256_set1_pd(1.0));
        return _mm256_cvtpd_ps(_mm256_mul_pd(peak, cubic));
    }

    IMAGEFX_TARGET_AVX2 int ApplyRowAvx2(int x, int y, int count, float* row) const
    {
        const __m256 vux = _mm256_set1_ps(ux);
        const __m256 vuy = _mm256_set1_ps(uy);
        const __m256 vradius = _mm256_set1_ps(radius);
        const __m256 vspan = _mm256_set1_ps(span);
        const __m256 vpeak = _mm256_set1_ps(peak);
        const __m256 zero = _mm256_setzero_ps();
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 quarter = _mm256_set1_ps(0.25f);
        const __m256 tiny = _mm256_set1_ps(1e-5f);
        const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
        const __m256d peakD = _mm256_set1_pd(static_cast<double>(peak));
        const __m256 fy = _mm256_set1_ps(static_cast<float>(y - y1));
        const __m256i offsets = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            const __m256 fx = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x + i - x1), offsets));
            const __m256 a =
                _mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(vux, fx), _mm256_mul_ps(vuy, fy)), vradius);
            const __m256 p =
                _mm256_div_ps(_mm256_sub_ps(_mm256_mul_ps(vux, fy), _mm256_mul_ps(vuy, fx)), vradius);
            const __m256 p2 = _mm256_mul_ps(p, p);
            const __m256 beyond = _mm256_sub_ps(a, vspan);
            const __m256 before = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(a, a), p2));
            const __m256 after = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(beyond, beyond), p2));
            __m256 e = _mm256_and_ps(p, absMask);
            e = _mm256_blendv_ps(e, after, _mm256_cmp_ps(a, vspan, _CMP_GT_OQ));
            e = _mm256_blendv_ps(e, before, _mm256_cmp_ps(a, zero, _CMP_LT_OQ));
            const __m256 inside = _mm256_cmp_ps(e, one, _CMP_LT_OQ);
            if (_mm256_movemask_ps(inside) == 0)
                continue;
            const __m256 smooth = _mm256_set_m128(FalloffAvx2(_mm256_extractf128_ps(e, 1), peakD),
                                                  FalloffAvx2(_mm256_castps256_ps128(e), peakD));
            const __m256 m = _mm256_blendv_ps(vpeak, smooth, _mm256_cmp_ps(e, quarter, _CMP_GE_OQ));
            // The entries as (dx, dy) pairs, split into a vector of dx and one of dy.
            float* at = row + 2 * i;
            const __m256 first = _mm256_loadu_ps(at);
            const __m256 second = _mm256_loadu_ps(at + 8);
            const __m256 lo = _mm256_permute2f128_ps(first, second, 0x20);
            const __m256 hi = _mm256_permute2f128_ps(first, second, 0x31);
            const __m256 dx = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
            const __m256 dy = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
            const __m256 length = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
            const __m256 mx = _mm256_mul_ps(m, vux);
            const __m256 my = _mm256_mul_ps(m, vuy);
            const __m256 larger = _mm256_blendv_ps(m, length, _mm256_cmp_ps(m, length, _CMP_LT_OQ));
            const __m256 k = _mm256_div_ps(larger, _mm256_add_ps(m, length));
            const __m256 fresh = _mm256_cmp_ps(length, tiny, _CMP_LT_OQ);
            __m256 nx = _mm256_blendv_ps(_mm256_mul_ps(_mm256_add_ps(dx, mx), k), mx, fresh);
            __m256 ny = _mm256_blendv_ps(_mm256_mul_ps(_mm256_add_ps(dy, my), k), my, fresh);
            nx = _mm256_blendv_ps(dx, nx, inside);
            ny = _mm256_blendv_ps(dy, ny, inside);
            // Back to pairs: the shuffles above undone.
            const __m256 pairsLo = _mm256_unpacklo_ps(nx, ny);
            const __m256 pairsHi = _mm256_unpackhi_ps(nx, ny);
            _mm256_storeu_ps(at, _mm256_permute2f128_ps(pairsLo, pairsHi, 0x20));
            _mm256_storeu_ps(at + 8, _mm256_permute2f128_ps(pairsLo, pairsHi, 0x31));
        }
        return i;
    }
#endif
};

#if IMAGEFX_AVX2_DISPATCH
// DeformationPositions eight pixels at a time; returns the pixels done.
IMAGEFX_TARGET_AVX2 int DeformationPositionsAvx2(int i, int j, int count, const float* field,
                                                 float* positions)
{
    const float y = static_cast<float>(j);
    __m256 at = _mm256_setr_ps(static_cast<float>(i), y, static_cast<float>(i + 1), y,
                               static_cast<float>(i + 2), y, static_cast<float>(i + 3), y);
    const __m256 step = _mm256_setr_ps(4.0f, 0.0f, 4.0f, 0.0f, 4.0f, 0.0f, 4.0f, 0.0f);
    int k = 0;
    for (; k + 4 <= count && i + k + 4 < (1 << 24); k += 4) {
        _mm256_storeu_ps(positions + 2 * k, _mm256_sub_ps(at, _mm256_loadu_ps(field + 2 * k)));
        at = _mm256_add_ps(at, step);
    }
    return k;
}
#endif

// The source positions of count pixels of row j from column i on, as (x, y) pairs: each pixel's own
// position less its displacement in field (count (dx, dy) pairs).
void DeformationPositions(int i, int j, int count, const std::pair<float, float>* field, float* positions)
{
    int k = 0;
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2())
        k = DeformationPositionsAvx2(i, j, count, reinterpret_cast<const float*>(field), positions);
#endif
    const float y = static_cast<float>(j);
    for (; k < count; ++k) {
        positions[2 * k] = static_cast<float>(i + k) - field[k].first;
        positions[2 * k + 1] = y - field[k].second;
    }
}

// One call's push added to the field a row at a time, each row just before the rendering first reads it
// (the rows of the field's update and of the map then meet in the processor's cache), on whichever
// thread asks first; the others wait for it. Finish adds it to the rows nobody asked for.
class DeformationStroke
{
public:
    DeformationStroke(std::vector<std::pair<float, float>>& field, std::size_t width, bool pushes,
                      const DeformationPush& push, int x0, int y0, int xe, int ye)
        : m_field(field),
          m_width(width),
          m_pushes(pushes),
          m_push(push),
          m_x0(x0),
          m_y0(y0),
          m_xe(xe),
          m_ye(ye),
          m_rows(pushes ? static_cast<std::size_t>(ye - y0) : 0)
    {
        for (std::atomic<int>& row : m_rows)
            row.store(ROW_WAITING, std::memory_order_relaxed);
    }

    // Row y of the field with this call's push in it.
    const std::pair<float, float>* Row(int y)
    {
        if (m_pushes && y >= m_y0 && y < m_ye) {
            std::atomic<int>& state = m_rows[static_cast<std::size_t>(y - m_y0)];
            int expected = ROW_WAITING;
            if (state.load(std::memory_order_acquire) != ROW_DONE) {
                if (state.compare_exchange_strong(expected, ROW_BUSY, std::memory_order_acquire)) {
                    m_push.ApplyRow(m_x0, y, m_xe - m_x0, &m_field[Entry(m_x0, y)]);
                    state.store(ROW_DONE, std::memory_order_release);
                } else {
                    while (state.load(std::memory_order_acquire) != ROW_DONE)
                        std::this_thread::yield();
                }
            }
        }
        return &m_field[Entry(0, y)];
    }

    void Finish()
    {
        if (!m_pushes)
            return;
        ForStripes(cv::Range(m_y0, m_ye), m_xe - m_x0, [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
                Row(y);
        });
    }

private:
    static constexpr int ROW_WAITING = 0;
    static constexpr int ROW_BUSY = 1;
    static constexpr int ROW_DONE = 2;

    std::size_t Entry(int x, int y) const
    {
        return static_cast<std::size_t>(y) * m_width + static_cast<std::size_t>(x);
    }

    std::vector<std::pair<float, float>>& m_field;
    std::size_t m_width;
    bool m_pushes;
    DeformationPush m_push;
    int m_x0, m_y0, m_xe, m_ye;
    std::vector<std::atomic<int>> m_rows;
};

// Keeps a displacement field for the whole picture and a copy of the picture it belongs to: each call adds
// one stroke segment to the field and renders the segment's box from that copy, so that the strokes of a
// drag act on the original picture instead of on their own results. A frame whose content is neither that
// picture nor the last result starts a new picture and field. The field is kept row by row (entry
// (x, y) at y * width + x), so that the update and the rendering read it in the order the rows run.
class DirectionalAreaDeformation : public EffectBaseOneInput<SettingsEffectDirectionalAreaDeformation>
{
    using Field = std::vector<std::pair<float, float>>;

public:
    DirectionalAreaDeformation(SP<const IEffectFactory> effectFactory,
                               SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectDirectionalAreaDeformation(0.0)),
          m_remapping(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectRemapping::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return std::abs(GetCurrentSettings().Amount) <= 1e-5; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SettingsEffectDirectionalAreaDeformation& s = GetCurrentSettings();
        const int width = static_cast<int>(frame->GetFrameInfo()->width);
        const int height = static_cast<int>(frame->GetFrameInfo()->height);
        DeformationRowPrints rows = DeformationRows(*frame);
        const std::uint64_t seen = DeformationFold(frame->GetPixelFormat(), rows);
        if (!m_source || m_width != width || m_height != height || m_field.empty() ||
            (seen != m_sourcePrint && seen != m_resultPrint)) {
            m_width = width;
            m_height = height;
            m_field.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), {0.0f, 0.0f});
            m_source = frame->Clone(IDataVideo::CopyDataCompact);
            m_sourcePrint = seen;
            m_resultPrint = seen;
        }

        const int x1 = s.Area[0];
        const int y1 = s.Area[1];
        const int x2 = s.Area[2];
        const int y2 = s.Area[3];
        const int t = s.Option;
        const int h = t / 2;
        const int sw = static_cast<int>(m_source->GetFrameInfo()->width);
        const int sh = static_cast<int>(m_source->GetFrameInfo()->height);
        const int x0 = std::max(std::min(x1, x2) - h, 0);
        const int y0 = std::max(std::min(y1, y2) - h, 0);
        const int xe = std::min(std::max(x1, x2) - h + t, sw);
        const int ye = std::min(std::max(y1, y2) - h + t, sh);
        if (x0 >= sw || y0 >= sh || x0 >= xe || y0 >= ye)
            return;

        const auto stroke = MakeStroke(x1, y1, x2, y2, t, s.Amount, x0, y0, xe, ye);
        SP<IDataVideo> result = Deformate(stroke, x0, y0, xe, ye, h, sw, sh);

        if (result->GetPixelFormat() != frame->GetPixelFormat()) {
            if (m_converterFormat != frame->GetPixelFormat()) {
                m_converterFormat = frame->GetPixelFormat();
                m_converter->SetSettings(SubEffects::ConverterTo({m_converterFormat}));
            }
            m_converter->Process(result);
        }
        // A box over the whole frame is the whole result: it takes the frame's place instead of being
        // copied into it.
        if (x0 == 0 && y0 == 0 && xe == width && ye == height) {
            frame = result;
            m_resultPrint = DeformationFold(frame->GetPixelFormat(), DeformationRows(*frame));
            return;
        }
        m_resultPrint =
            DeformationFold(frame->GetPixelFormat(), CopyBox(frame, result, x0, y0, std::move(rows)));
    }

private:
    // The push of the segment (x1, y1)-(x2, y2) inside the box [x0, xe) x [y0, ye), still to be added to
    // the field.
    std::shared_ptr<DeformationStroke> MakeStroke(int x1, int y1, int x2, int y2, int t, double strength,
                                                  int x0, int y0, int xe, int ye)
    {
        const int ddx = x2 - x1;
        const int ddy = y2 - y1;
        // A segment of no length has no direction: it pushes nothing.
        DeformationPush push{};
        const bool pushes = ddx != 0 || ddy != 0;
        if (pushes) {
            const float len = std::sqrt(static_cast<float>(ddx * ddx + ddy * ddy));
            push.x1 = x1;
            push.y1 = y1;
            push.ux = static_cast<float>(ddx) / len;
            push.uy = static_cast<float>(ddy) / len;
            push.radius = 0.5f * static_cast<float>(t);
            push.span = (static_cast<float>(ddx) * push.ux + static_cast<float>(ddy) * push.uy) / push.radius;
            push.peak = static_cast<float>(t * 0.2 * strength / 100.0);
        }
        return std::make_shared<DeformationStroke>(m_field, static_cast<std::size_t>(m_width), pushes, push,
                                                   x0, y0, xe, ye);
    }

    // The box rendered from the picture through the field: the region around the box (the box widened by
    // half the brush and a pixel) of the picture is remapped and narrowed to the box. A remapping that
    // leaves its input as it was is given a view of the picture; others a copy of the region.
    SP<IDataVideo> Deformate(const std::shared_ptr<DeformationStroke>& stroke, int x0, int y0, int xe, int ye,
                             int h, int sw, int sh)
    {
        const int g = h + 1;
        const int left = std::max(x0 - g, 0);
        const int right = std::min(xe + h + 1, sw);
        const int top = std::max(y0 - g, 0);
        const int bottom = std::min(ye + h + 1, sh);

        SP<IDataVideo> region = m_source->Clone(IDataVideo::ShareData);
        region->SetRegion(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                          static_cast<std::uint32_t>(right - left), static_cast<std::uint32_t>(bottom - top));
        if ((m_remapping->GetCapabilities(region->GetPixelFormat()) & CAPABILITY_KEEPS_INPUT) == 0)
            region = region->Clone(IDataVideo::CopyData);

        // The field's rows are read through the stroke, which adds its push to each before it is read.
        m_remapping->SetSettings(SettingsEffectRemapping(
            [stroke, left, top](int i, int j) {
                const std::pair<float, float>& d = stroke->Row(top + j)[left + i];
                return std::make_pair(static_cast<float>(i) - d.first, static_cast<float>(j) - d.second);
            },
            [stroke, left, top](int j, int i, int count, float* positions) {
                DeformationPositions(i, j, count, stroke->Row(top + j) + left + i, positions);
            }));
        // The push reaches every row of the field, whether the rendering succeeds or not.
        try {
            m_remapping->Process(region);
        } catch (...) {
            stroke->Finish();
            throw;
        }
        stroke->Finish();
        region->SetRegion(static_cast<std::uint32_t>(x0 - left), static_cast<std::uint32_t>(y0 - top),
                          static_cast<std::uint32_t>(xe - x0), static_cast<std::uint32_t>(ye - y0));
        return region;
    }

    // Copies the box into the frame at (x0, y0) and returns the frame's row digests, given those from
    // before the copy: frames of one plane of whole pixels have their box rows copied and digested again
    // on several threads, others are copied plane by plane and digested whole.
    static DeformationRowPrints CopyBox(const SP<IDataVideo>& frame, const SP<IDataVideo>& box, int x0,
                                        int y0, DeformationRowPrints rows)
    {
        const PixFmtDescription* description = PixFmtDescription::Find(frame->GetPixelFormat());
        if (description == nullptr || description->planes != 1 ||
            (description->flags & PixFmtDescription::FLAG_PALETTE) != 0 || rows.size() != 1) {
            CopyDataVideo(frame, box, x0, y0);
            return DeformationRows(*frame);
        }
        const Plane to = frame->GetPlane(0);
        const ConstPlane from = static_cast<const IDataVideo&>(*box).GetPlane(0);
        const std::uint32_t bytes = static_cast<std::uint32_t>(description->bytesPerPixel[0]);
        const std::uint32_t offset = static_cast<std::uint32_t>(x0) * bytes;
        const std::uint32_t length =
            std::min(from.widthBytes, to.widthBytes - std::min(offset, to.widthBytes));
        const int count =
            static_cast<int>(std::min<std::uint32_t>(from.rows, to.rows - static_cast<std::uint32_t>(y0)));
        std::vector<std::uint64_t>& prints = rows[0];
        ForStripes(cv::Range(0, count), length / bytes, [&](const cv::Range& range) {
            for (int r = range.start; r < range.end; ++r) {
                const std::uint32_t y = static_cast<std::uint32_t>(y0 + r);
                std::memcpy(to.GetOffsetPtr(offset, y), from.GetOffsetPtr(0, static_cast<std::uint32_t>(r)),
                            length);
                prints[y] = DeformationRowPrint(to.GetOffsetPtr(0, y), to.widthBytes);
            }
        });
        return rows;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_remapping;
    SP<IOneInputEffectVideo> m_converter;
    int m_converterFormat = PIX_FMT_NONE;
    SP<IDataVideo> m_source;
    Field m_field;
    int m_width = 0;
    int m_height = 0;
    std::uint64_t m_sourcePrint = 0;
    std::uint64_t m_resultPrint = 0;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDirectionalAreaDeformation(const SP<const IEffectFactory>& effectFactory,
                                                          const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DirectionalAreaDeformation(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
