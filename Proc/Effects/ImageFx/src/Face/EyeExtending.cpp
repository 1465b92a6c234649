#include <ImageFx/Effects/EyeExtending.h>

#include "Composite/SubEffects.h"
#include "Kernels/CpuDispatch.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace {

// The frame of one eye: centre, direction (cosine and sine), half-length a along the eye and half-height b
// across it.
template <class T>
struct Transform
{
    T cx = 0;
    T cy = 0;
    T cos = 1;
    T sin = 0;
    T a = 0;
    T b = 0;
};

// Normalised elliptic radii: inside the first the eye is scaled fully, beyond the second not at all.
constexpr float EYE_INNER = 1.2f;
constexpr float EYE_OUTER = 3.0f;

// The source position of each destination pixel of an eye's region: magnified by the tables' third
// values inside the inner radius, less towards the outer one, not at all beyond it. A pixel at a time
// (the call operator) or a run of a row at a time, in vectors, with the same floats.
class EyeWarp
{
public:
    EyeWarp(float cx, float cy, float cs, float sn, float A, float B, const std::array<float, 4>& along,
            const std::array<float, 4>& across)
        : m_cx(cx),
          m_cy(cy),
          m_cs(cs),
          m_sn(sn),
          m_A(A),
          m_B(B),
          m_uX(cs / A),
          m_uY(sn / A),
          m_vX(-sn / B),
          m_vY(cs / B),
          m_alongSlope((along[3] - along[2]) / (along[1] - along[0])),
          m_acrossSlope((across[3] - across[2]) / (across[1] - across[0])),
          m_alongInner(along[2]),
          m_acrossInner(across[2]),
          m_inner(along[0])
    {
    }

    std::pair<float, float> operator()(int px, int py) const
    {
        const float x = static_cast<float>(px);
        const float y = static_cast<float>(py);
        const float dx = x - m_cx;
        const float dy = y - m_cy;
        const float u = dx * m_uX + dy * m_uY;
        const float v = dx * m_vX + dy * m_vY;
        const float r2 = u * u + v * v;
        if (r2 > EYE_OUTER * EYE_OUTER)
            return std::make_pair(x, y);
        float sx = m_alongInner;
        float sy = m_acrossInner;
        if (!(r2 < EYE_INNER * EYE_INNER)) {
            const float r = std::sqrt(r2);
            sx += (r - m_inner) * m_alongSlope;
            sy += (r - m_inner) * m_acrossSlope;
        }
        const float p = m_A * u * sx;
        const float q = m_B * v * sy;
        return std::make_pair(m_cx + p * m_cs - q * m_sn, m_cy + p * m_sn + q * m_cs);
    }

    // The positions of count pixels of row py from column px on, as (x, y) pairs. Only the columns where
    // the row may cross the outer ellipse are worked out; the others map onto themselves.
    void Row(int py, int px, int count, float* positions) const
    {
        const int end = px + count;
        int first = end;
        int last = end;
        // r^2 = (dx uX + a)^2 + (dx vX + b)^2 as a quadratic in dx, solved in double precision for a
        // radius slightly over the outer one and widened by a column, which holds every pixel whose r^2
        // in single precision is at most the outer radius squared.
        const double dy = static_cast<double>(py) - m_cy;
        const double a = dy * m_uY;
        const double b = dy * m_vY;
        const double qa = static_cast<double>(m_uX) * m_uX + static_cast<double>(m_vX) * m_vX;
        const double qb = a * m_uX + b * m_vX;
        const double qc = a * a + b * b - EYE_OUTER * EYE_OUTER * 1.001;
        const double discriminant = qb * qb - qa * qc;
        if (discriminant >= 0.0) {
            const double root = std::sqrt(discriminant);
            const double from = m_cx + (-qb - root) / qa;
            const double to = m_cx + (-qb + root) / qa;
            first = static_cast<int>(
                std::clamp(std::floor(from) - 1.0, static_cast<double>(px), static_cast<double>(end)));
            last = static_cast<int>(
                std::clamp(std::ceil(to) + 2.0, static_cast<double>(first), static_cast<double>(end)));
        }
        Unmoved(py, px, first - px, positions);
        Warped(py, first, last - first, positions + 2 * static_cast<std::ptrdiff_t>(first - px));
        Unmoved(py, last, end - last, positions + 2 * static_cast<std::ptrdiff_t>(last - px));
    }

private:
    static void Unmoved(int py, int px, int count, float* positions)
    {
        const float y = static_cast<float>(py);
        for (int i = 0; i < count; ++i) {
            positions[2 * i] = static_cast<float>(px + i);
            positions[2 * i + 1] = y;
        }
    }

    // The call operator's operations in its order for a run of pixels, in vectors: every branch taken,
    // the result selected per pixel.
    void Warped(int py, int px, int count, float* positions) const
    {
        int i = 0;
#if IMAGEFX_AVX2_DISPATCH
        if (CpuDispatch::HasAvx2())
            i = WarpedAvx2(py, px, count, positions);
#endif
#if CV_SIMD
        constexpr int lanes = cv::v_float32::nlanes;
        int offsets[lanes];
        for (int k = 0; k < lanes; ++k)
            offsets[k] = k;
        const cv::v_int32 laneOffsets = cv::vx_load(offsets);
        const cv::v_float32 y = cv::vx_setall_f32(static_cast<float>(py));
        const cv::v_float32 dy = y - cv::vx_setall_f32(m_cy);
        const cv::v_float32 dyU = dy * cv::vx_setall_f32(m_uY);
        const cv::v_float32 dyV = dy * cv::vx_setall_f32(m_vY);
        const cv::v_float32 cx = cv::vx_setall_f32(m_cx), cy = cv::vx_setall_f32(m_cy);
        const cv::v_float32 uX = cv::vx_setall_f32(m_uX), vX = cv::vx_setall_f32(m_vX);
        const cv::v_float32 outer = cv::vx_setall_f32(EYE_OUTER * EYE_OUTER);
        const cv::v_float32 inner2 = cv::vx_setall_f32(EYE_INNER * EYE_INNER);
        const cv::v_float32 inner = cv::vx_setall_f32(m_inner);
        const cv::v_float32 alongInner = cv::vx_setall_f32(m_alongInner);
        const cv::v_float32 acrossInner = cv::vx_setall_f32(m_acrossInner);
        const cv::v_float32 alongSlope = cv::vx_setall_f32(m_alongSlope);
        const cv::v_float32 acrossSlope = cv::vx_setall_f32(m_acrossSlope);
        const cv::v_float32 A = cv::vx_setall_f32(m_A), B = cv::vx_setall_f32(m_B);
        const cv::v_float32 cs = cv::vx_setall_f32(m_cs), sn = cv::vx_setall_f32(m_sn);
        for (; i + lanes <= count; i += lanes) {
            const cv::v_float32 x = cv::v_cvt_f32(cv::vx_setall_s32(px + i) + laneOffsets);
            const cv::v_float32 dx = x - cx;
            const cv::v_float32 u = dx * uX + dyU;
            const cv::v_float32 v = dx * vX + dyV;
            const cv::v_float32 r2 = u * u + v * v;
            const cv::v_float32 ring = cv::v_sqrt(r2) - inner;
            const cv::v_float32 inside = r2 < inner2;
            const cv::v_float32 sx = cv::v_select(inside, alongInner, alongInner + ring * alongSlope);
            const cv::v_float32 sy = cv::v_select(inside, acrossInner, acrossInner + ring * acrossSlope);
            const cv::v_float32 p = A * u * sx;
            const cv::v_float32 q = B * v * sy;
            const cv::v_float32 beyond = r2 > outer;
            cv::v_store_interleave(positions + 2 * i, cv::v_select(beyond, x, cx + p * cs - q * sn),
                                   cv::v_select(beyond, y, cy + p * sn + q * cs));
        }
#endif
        for (; i < count; ++i) {
            const std::pair<float, float> source = (*this)(px + i, py);
            positions[2 * i] = source.first;
            positions[2 * i + 1] = source.second;
        }
    }

#if IMAGEFX_AVX2_DISPATCH
    // Warped's vectors eight pixels wide; returns the number of pixels done (a multiple of eight).
    IMAGEFX_TARGET_AVX2 int WarpedAvx2(int py, int px, int count, float* positions) const
    {
        const __m256 y = _mm256_set1_ps(static_cast<float>(py));
        const __m256 cx = _mm256_set1_ps(m_cx), cy = _mm256_set1_ps(m_cy);
        const __m256 dy = _mm256_sub_ps(y, cy);
        const __m256 dyU = _mm256_mul_ps(dy, _mm256_set1_ps(m_uY));
        const __m256 dyV = _mm256_mul_ps(dy, _mm256_set1_ps(m_vY));
        const __m256 uX = _mm256_set1_ps(m_uX), vX = _mm256_set1_ps(m_vX);
        const __m256 outer = _mm256_set1_ps(EYE_OUTER * EYE_OUTER);
        const __m256 inner2 = _mm256_set1_ps(EYE_INNER * EYE_INNER);
        const __m256 inner = _mm256_set1_ps(m_inner);
        const __m256 alongInner = _mm256_set1_ps(m_alongInner);
        const __m256 acrossInner = _mm256_set1_ps(m_acrossInner);
        const __m256 alongSlope = _mm256_set1_ps(m_alongSlope);
        const __m256 acrossSlope = _mm256_set1_ps(m_acrossSlope);
        const __m256 A = _mm256_set1_ps(m_A), B = _mm256_set1_ps(m_B);
        const __m256 cs = _mm256_set1_ps(m_cs), sn = _mm256_set1_ps(m_sn);
        const __m256i offsets = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px + i), offsets));
            const __m256 dx = _mm256_sub_ps(x, cx);
            const __m256 u = _mm256_add_ps(_mm256_mul_ps(dx, uX), dyU);
            const __m256 v = _mm256_add_ps(_mm256_mul_ps(dx, vX), dyV);
            const __m256 r2 = _mm256_add_ps(_mm256_mul_ps(u, u), _mm256_mul_ps(v, v));
            const __m256 ring = _mm256_sub_ps(_mm256_sqrt_ps(r2), inner);
            const __m256 inside = _mm256_cmp_ps(r2, inner2, _CMP_LT_OQ);
            const __m256 sx = _mm256_blendv_ps(_mm256_add_ps(alongInner, _mm256_mul_ps(ring, alongSlope)),
                                               alongInner, inside);
            const __m256 sy = _mm256_blendv_ps(_mm256_add_ps(acrossInner, _mm256_mul_ps(ring, acrossSlope)),
                                               acrossInner, inside);
            const __m256 p = _mm256_mul_ps(_mm256_mul_ps(A, u), sx);
            const __m256 q = _mm256_mul_ps(_mm256_mul_ps(B, v), sy);
            const __m256 beyond = _mm256_cmp_ps(r2, outer, _CMP_GT_OQ);
            const __m256 sourceX = _mm256_blendv_ps(
                _mm256_sub_ps(_mm256_add_ps(cx, _mm256_mul_ps(p, cs)), _mm256_mul_ps(q, sn)), x, beyond);
            const __m256 sourceY = _mm256_blendv_ps(
                _mm256_add_ps(_mm256_add_ps(cy, _mm256_mul_ps(p, sn)), _mm256_mul_ps(q, cs)), y, beyond);
            // Pairs 0, 1 | 4, 5 and 2, 3 | 6, 7, put in order.
            const __m256 low = _mm256_unpacklo_ps(sourceX, sourceY);
            const __m256 high = _mm256_unpackhi_ps(sourceX, sourceY);
            _mm256_storeu_ps(positions + 2 * i, _mm256_permute2f128_ps(low, high, 0x20));
            _mm256_storeu_ps(positions + 2 * i + 8, _mm256_permute2f128_ps(low, high, 0x31));
        }
        return i;
    }
#endif

    float m_cx, m_cy, m_cs, m_sn, m_A, m_B;
    float m_uX, m_uY, m_vX, m_vY;  // the unit ellipse's axes in pixels
    float m_alongSlope, m_acrossSlope, m_alongInner, m_acrossInner, m_inner;
};

class EyeExtending : public EffectBaseOneInput<SettingsEffectEyeExtending>
{
public:
    EyeExtending(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectEyeExtending(Face::Eyes())),
          m_remapping(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectRemapping::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override
    {
        const Face::Eyes& eyes = GetCurrentSettings().Eyes;
        return eyes.first.points.empty() || eyes.second.points.empty();
    }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        if (frame->GetPixelFormat() != m_format) {
            m_format = frame->GetPixelFormat();
            m_converter->SetSettings(SubEffects::ConverterTo({m_format}));
        }
        const Face::Eyes& eyes = GetCurrentSettings().Eyes;
        Transform<float> first;
        Transform<float> second;
        if (!GetTransform(eyes.first.points, first) || !GetTransform(eyes.second.points, second)) {
            LOG(WARNING) << GetEffectId() << ": an eye contour of fewer than four points or of no size; "
                         << "frame unchanged";
            return;
        }
        const float a = std::max(first.a, second.a);
        const float b = std::min(first.b, second.b);
        first.a = a;
        first.b = b;
        second.a = a;
        second.b = b;
        EyeExtend(frame, first);
        EyeExtend(frame, second);
    }

private:
    // The eye's frame from its contour: the centre between points 0 and 3, the direction and length of
    // point 3 from it, the height from the other points (every third one skipped) taken as points of an
    // ellipse. False for a contour of fewer than four points or an eye without length or height.
    static bool GetTransform(const Face::Points& contour, Transform<float>& t)
    {
        if (contour.size() < 4)
            return false;
        t.cx = static_cast<float>(contour[0].x + contour[3].x) * 0.5f;
        t.cy = static_cast<float>(contour[0].y + contour[3].y) * 0.5f;
        const float x3 = static_cast<float>(contour[3].x) - t.cx;
        const float y3 = static_cast<float>(contour[3].y) - t.cy;
        t.a = std::sqrt(x3 * x3 + y3 * y3);
        if (!(t.a > 0.0f))
            return false;
        t.cos = x3 / t.a;
        t.sin = y3 / t.a;
        float sum = 0.0f;
        int estimates = 0;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            if (i % 3 == 0)
                continue;
            const float x = static_cast<float>(contour[i].x) - t.cx;
            const float y = static_cast<float>(contour[i].y) - t.cy;
            const float along = x * t.cos + y * t.sin;
            const float across = y * t.cos - x * t.sin;
            if (!(std::abs(along) < t.a))
                continue;
            sum += std::sqrt(across * across / (1.0f - along * along / (t.a * t.a)));
            ++estimates;
        }
        t.b = estimates > 0 ? std::min(sum / static_cast<float>(estimates), t.a) : t.a;
        return t.b > 0.0f;
    }

    void EyeExtend(SP<IDataVideo>& frame, Transform<float> t)
    {
        const float A = t.a;
        const float B = t.b;
        const float cs = t.cos;
        const float sn = t.sin;
        const float X = 3.0f * std::max(std::abs(A * cs + B * sn), std::abs(A * cs - B * sn));
        const float Y = 3.0f * std::max(std::abs(B * cs - A * sn), std::abs(B * cs + A * sn));
        const int W = static_cast<int>(frame->GetFrameInfo()->width);
        const int H = static_cast<int>(frame->GetFrameInfo()->height);
        const int x0 = std::max(0, static_cast<int>(t.cx - X));
        const int y0 = std::max(0, static_cast<int>(t.cy - Y));
        const int x1 = std::min(W, static_cast<int>(t.cx + X + 1.0f));
        const int y1 = std::min(H, static_cast<int>(t.cy + Y + 1.0f));
        if (x1 <= x0 || y1 <= y0)
            return;
        const float cx = t.cx - static_cast<float>(x0);
        const float cy = t.cy - static_cast<float>(y0);

        const double s = GetCurrentSettings().Amount;
        const double across = 1.0 + s * (std::clamp(2.0 * B / A, 0.6, 0.8) - 1.0);
        const double along = 1.0 + (across - 1.0) * std::max(0.3, static_cast<double>(B) / (2.0 * A));
        const std::array<float, 4> alongTable{EYE_INNER, EYE_OUTER, static_cast<float>(along), 1.0f};
        const std::array<float, 4> acrossTable{EYE_INNER, EYE_OUTER, static_cast<float>(across), 1.0f};

        SP<IDataVideo> region = frame->Clone(IDataVideo::ShareData);
        region->SetRegion(static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0),
                          static_cast<std::uint32_t>(x1 - x0), static_cast<std::uint32_t>(y1 - y0));
        const SP<IDataVideo> narrowed = region;
        const EyeWarp warp(cx, cy, cs, sn, A, B, alongTable, acrossTable);
        m_remapping->SetSettings(SettingsEffectRemapping(
            warp, [warp](int y, int x, int count, float* positions) { warp.Row(y, x, count, positions); }));
        m_remapping->Process(region);
        // The runtime's remapping hands back a frame of its own (a remapping that wrote into the shared
        // region would have changed the frame already); a result in another format is converted back, and a
        // frame of its own is copied in.
        if (region->GetPixelFormat() != frame->GetPixelFormat())
            m_converter->Process(region);
        if (region != narrowed)
            CopyDataVideo(frame, region, x0, y0);
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_remapping;
    SP<IOneInputEffectVideo> m_converter;
    int m_format = -1;
};

}  // namespace

SP<IOneInputEffectVideo> CreateEyeExtending(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new EyeExtending(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
