#include <ImageFx/Effects/EyeExtending.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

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
        m_remapping->SetSettings(
            SettingsEffectRemapping(EyeMap(cx, cy, cs, sn, A, B, alongTable, acrossTable)));
        m_remapping->Process(region);
        // The remapping keeps the format and writes into the shared region; a result in another format or
        // of its own is converted back and copied in.
        if (region->GetPixelFormat() != frame->GetPixelFormat())
            m_converter->Process(region);
        if (region != narrowed)
            CopyDataVideo(frame, region, x0, y0);
    }

    // The source position of each destination pixel of the eye's region: magnified by the tables' third
    // values inside the inner radius, less towards the outer one, not at all beyond it.
    static SettingsEffectRemapping::MapFunction EyeMap(float cx, float cy, float cs, float sn, float A,
                                                       float B, const std::array<float, 4>& along,
                                                       const std::array<float, 4>& across)
    {
        // The remapping calls this for every pixel of the region: the divisions are taken out of it.
        const float alongSlope = (along[3] - along[2]) / (along[1] - along[0]);
        const float acrossSlope = (across[3] - across[2]) / (across[1] - across[0]);
        const float uX = cs / A;
        const float uY = sn / A;
        const float vX = -sn / B;
        const float vY = cs / B;
        const float alongInner = along[2];
        const float acrossInner = across[2];
        const float inner = along[0];
        return [=](int px, int py) {
            const float x = static_cast<float>(px);
            const float y = static_cast<float>(py);
            const float dx = x - cx;
            const float dy = y - cy;
            const float u = dx * uX + dy * uY;
            const float v = dx * vX + dy * vY;
            const float r2 = u * u + v * v;
            if (r2 > EYE_OUTER * EYE_OUTER)
                return std::make_pair(x, y);
            float sx = alongInner;
            float sy = acrossInner;
            if (!(r2 < EYE_INNER * EYE_INNER)) {
                const float r = std::sqrt(r2);
                sx += (r - inner) * alongSlope;
                sy += (r - inner) * acrossSlope;
            }
            const float p = A * u * sx;
            const float q = B * v * sy;
            return std::make_pair(cx + p * cs - q * sn, cy + p * sn + q * cs);
        };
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
