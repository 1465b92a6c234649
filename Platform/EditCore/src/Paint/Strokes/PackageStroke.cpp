#include "Paint/Strokes/PackageStroke.h"

#include "Paint/PreviewRender.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

// out = (full * (255 - b) + source * b) / 255 into a new frame, as EffectRunner::Blend rounds it.
SP<Proc::IDataVideo> BlendedCopy(const SP<Proc::IDataVideo>& full, const SP<Proc::IDataVideo>& source, int b,
                                 const std::function<bool()>& stop)
{
    if (b <= 0 || full.get() == source.get())
        return full;
    if (b >= 255)
        return source;
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(full->GetPixelFormat());
    const Conf::FrameInfo& a = *full->GetFrameInfo();
    const Conf::FrameInfo& c = *source->GetFrameInfo();
    if (description == nullptr || full->GetPixelFormat() != source->GetPixelFormat() || a.width != c.width ||
        a.height != c.height)
        return full;
    SP<Proc::IDataVideo> out = FrameTools::CreateFrame(full->GetPixelFormat(), a);
    const int keep = 255 - b;
    FrameTools::ForEachBand(
        a.height, FrameTools::GetBandRows(full->GetPlane(0).widthBytes, a.height),
        [&](std::uint32_t first, std::uint32_t count) {
            for (int p = 0; p < description->planes; ++p) {
                const Proc::Plane to = out->GetPlane(p);
                const Proc::ConstPlane from = static_cast<const Proc::IDataVideo&>(*full).GetPlane(p);
                const Proc::ConstPlane under = static_cast<const Proc::IDataVideo&>(*source).GetPlane(p);
                const int shift = description->GetPlaneShiftH(p);
                const std::uint32_t begin = first >> shift;
                const std::uint32_t end = std::min(to.rows, (first + count + (1u << shift) - 1) >> shift);
                for (std::uint32_t y = begin; y < end; ++y) {
                    std::uint8_t* o = to.GetOffsetPtr(0, y);
                    const std::uint8_t* r = from.GetOffsetPtr(0, y);
                    const std::uint8_t* s = under.GetOffsetPtr(0, y);
                    for (std::uint32_t x = 0; x < to.widthBytes; ++x)
                        o[x] = static_cast<std::uint8_t>((r[x] * keep + s[x] * b + 127) / 255);
                }
            }
        },
        stop);
    return out;
}

}  // namespace

// The package's effects without their blend value, rendered by the first preview of a run.
struct PackageStroke::BlendCache
{
    std::mutex mutex;
    SP<Proc::IDataVideo> full;
    bool exact = false;
};

PackageStroke::PackageStroke(Kind kind, std::string packageName, std::string presetId)
    : m_kind(kind),
      m_packageName(std::move(packageName)),
      m_presetId(std::move(presetId)),
      m_cache(std::make_shared<BlendCache>())
{
}

IStrokeStrategy::Patch PackageStroke::Point(IStrokeContext&, cv::Point, bool)
{
    return Patch();
}

void PackageStroke::FindPackage(IStrokeContext& context)
{
    if (m_looked)
        return;
    m_looked = true;
    if (!context.LatestPackage(m_packageName, m_latest, m_basic)) {
        m_latest = nullptr;
        m_basic = nullptr;
    }
}

SP<EffectsSettings> PackageStroke::RunEffects(IStrokeContext& context, const EffectsSettings& given)
{
    FindPackage(context);
    SP<EffectsSettings> settings(m_latest ? m_latest->Clone() : SP<EffectsSettings>(new EffectsSettings()));
    if (m_kind == Kind::Effects) {
        IEffectSettings::List& effects = settings->GetEffects();
        for (const IEffectSettings::Ptr& effect : given.GetEffects()) {
            if (!effect)
                continue;
            const auto same = std::find_if(
                effects.begin(), effects.end(),
                [&](const IEffectSettings::Ptr& e) { return e && e->GetClassId() == effect->GetClassId(); });
            if (same != effects.end())
                *same = effect->Clone();
            else
                effects.push_back(effect->Clone());
        }
    } else {
        settings->GetPackage().SetBlendValue(given.GetPackage().GetBlendValue());
    }
    EffectsSettingsPackage& package = settings->GetPackage();
    package.SetName(m_packageName);
    package.SetPresetId(m_presetId);
    // The step continues the package when it is the current step's (else it begins one).
    package.SetIndex(-1);
    return settings;
}

IStrokeStrategy::EffectPreview PackageStroke::Preview(IStrokeContext& context, bool exact)
{
    FindPackage(context);
    SP<EffectsSettings> effects = context.Run().effects->Clone();
    SP<Proc::IDataVideo> base = m_basic ? m_basic : context.Run().base;
    if (m_kind == Kind::Effects) {
        return [effects, base, exact](EffectRunner& runner, const EffectRunner::Context& renderContext) {
            return PreviewRender::Render(runner, *effects, base, renderContext, exact);
        };
    }
    std::shared_ptr<BlendCache> cache = m_cache;
    return [effects, base, exact, cache](EffectRunner& runner, const EffectRunner::Context& renderContext) {
        const int blend = std::clamp(effects->GetPackage().GetBlendValue(), 0, 255);
        SP<Proc::IDataVideo> full;
        {
            std::lock_guard<std::mutex> lock(cache->mutex);
            if (!cache->full || cache->exact != exact) {
                SP<EffectsSettings> unblended = effects->Clone();
                unblended->GetPackage().SetBlendValue(0);
                cache->full = PreviewRender::Render(runner, *unblended, base, renderContext, exact);
                cache->exact = exact;
            }
            full = cache->full;
        }
        return BlendedCopy(full, base, blend, renderContext.stop);
    };
}

}  // namespace DovizIded
}  // namespace Zelbor
