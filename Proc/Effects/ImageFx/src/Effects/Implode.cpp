#include <ImageFx/Effects/Implode.h>

#include "Composite/SubEffects.h"
#include "Kernels/CpuDispatch.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cmath>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace {

// The source position of every output pixel: pixels inside the ellipse inscribed in the frame are taken
// from along the ray from the centre, scaled by 1 + f(2rho^3 - 3rho^2 + 1); the others from themselves.
// Row gives the positions of a run of pixels with the same floats as the call operator, in vectors where
// the processor has AVX2.
class ImplodeWarp
{
public:
    ImplodeWarp(float cx, float cy, float f) : m_cx(cx), m_cy(cy), m_f(f) {}

    std::pair<float, float> operator()(int x, int y) const
    {
        const float hx = static_cast<float>(x) / m_cx - 1.0f;
        const float hy = static_cast<float>(y) / m_cy - 1.0f;
        const float rho = std::sqrt(hx * hx + hy * hy);
        if (!(rho < 1.0f))
            return std::make_pair(static_cast<float>(x), static_cast<float>(y));
        const double r = rho;
        const float scale = static_cast<float>(1.0 + m_f * (2.0 * r * r * r - 3.0 * r * r + 1.0));
        return std::make_pair(m_cx * (hx * scale + 1.0f), m_cy * (hy * scale + 1.0f));
    }

    // The positions of count pixels of row y from column x on, as (x, y) pairs.
    void Row(int y, int x, int count, float* positions) const
    {
        int i = 0;
#if IMAGEFX_AVX2_DISPATCH
        if (CpuDispatch::HasAvx2())
            i = RowAvx2(y, x, count, positions);
#endif
        for (; i < count; ++i) {
            const std::pair<float, float> source = (*this)(x + i, y);
            positions[2 * i] = source.first;
            positions[2 * i + 1] = source.second;
        }
    }

private:
#if IMAGEFX_AVX2_DISPATCH
    // 1 + f(2rho^3 - 3rho^2 + 1) for four distances, in doubles, rounded to floats.
    static IMAGEFX_TARGET_AVX2 __m128 ScaleAvx2(__m128 rho, __m256d f)
    {
        const __m256d r = _mm256_cvtps_pd(rho);
        const __m256d one = _mm256_set1_pd(1.0);
        const __m256d cubic = _mm256_add_pd(
            _mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), r), r), r),
                          _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(3.0), r), r)),
            one);
        return _mm256_cvtpd_ps(_mm256_add_pd(one, _mm256_mul_pd(f, cubic)));
    }

    // The call operator's operations in its order, eight pixels at a time (the cubic in two vectors of
    // four doubles), every pixel computed and the unmoved ones selected; returns the pixels done.
    IMAGEFX_TARGET_AVX2 int RowAvx2(int py, int px, int count, float* positions) const
    {
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 cx = _mm256_set1_ps(m_cx);
        const __m256 cy = _mm256_set1_ps(m_cy);
        const __m256 y = _mm256_set1_ps(static_cast<float>(py));
        const __m256 hy = _mm256_sub_ps(_mm256_div_ps(y, cy), one);
        const __m256 hy2 = _mm256_mul_ps(hy, hy);
        const __m256d f = _mm256_set1_pd(static_cast<double>(m_f));
        const __m256i offsets = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px + i), offsets));
            const __m256 hx = _mm256_sub_ps(_mm256_div_ps(x, cx), one);
            const __m256 rho = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(hx, hx), hy2));
            const __m256 scale = _mm256_set_m128(ScaleAvx2(_mm256_extractf128_ps(rho, 1), f),
                                                 ScaleAvx2(_mm256_castps256_ps128(rho), f));
            const __m256 inside = _mm256_cmp_ps(rho, one, _CMP_LT_OQ);
            const __m256 sourceX =
                _mm256_blendv_ps(x, _mm256_mul_ps(cx, _mm256_add_ps(_mm256_mul_ps(hx, scale), one)), inside);
            const __m256 sourceY =
                _mm256_blendv_ps(y, _mm256_mul_ps(cy, _mm256_add_ps(_mm256_mul_ps(hy, scale), one)), inside);
            // Pairs 0, 1 | 4, 5 and 2, 3 | 6, 7, put in order.
            const __m256 low = _mm256_unpacklo_ps(sourceX, sourceY);
            const __m256 high = _mm256_unpackhi_ps(sourceX, sourceY);
            _mm256_storeu_ps(positions + 2 * i, _mm256_permute2f128_ps(low, high, 0x20));
            _mm256_storeu_ps(positions + 2 * i + 8, _mm256_permute2f128_ps(low, high, 0x31));
        }
        return i;
    }
#endif

    float m_cx;
    float m_cy;
    float m_f;
};

class Implode : public EffectBaseOneInput<SettingsEffectImplode>
{
public:
    Implode(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectImplode(0.0, SettingsEffectImplode::MODE_PINCH)),
          m_remapping(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectRemapping::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return std::abs(GetCurrentSettings().Amount) <= 1e-5; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SettingsEffectImplode& s = GetCurrentSettings();
        const float cx = 0.5f * static_cast<float>(frame->GetFrameInfo()->width);
        const float cy = 0.5f * static_cast<float>(frame->GetFrameInfo()->height);
        const double k = s.Mode == SettingsEffectImplode::MODE_PINCH ? 1.0 : -0.5;
        const float f = static_cast<float>(s.Amount * k / 100.0);
        const ImplodeWarp warp(cx, cy, f);
        m_remapping->SetSettings(SettingsEffectRemapping(
            warp, [warp](int y, int x, int count, float* positions) { warp.Row(y, x, count, positions); }));
        m_remapping->Process(frame);
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_remapping;
};

}  // namespace

SP<IOneInputEffectVideo> CreateImplode(const SP<const IEffectFactory>& effectFactory,
                                       const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Implode(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
