#include "Paint/Strokes/PackageStroke.h"

#include "Paint/PreviewRender.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Frames a preview may write: one no listener holds any more (only the list does), else a new one, kept
// while the list has room.
SP<Proc::IDataVideo> FreeFrame(std::vector<SP<Proc::IDataVideo>>& frames, int pixelFormat,
                               const Conf::FrameInfo& info)
{
    constexpr std::size_t KEPT = 3;
    // Frames of another size or format (previews of another scale) are of no more use.
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [&](const SP<Proc::IDataVideo>& frame) {
                                    const Conf::FrameInfo& kept = *frame->GetFrameInfo();
                                    return frame->GetPixelFormat() != pixelFormat ||
                                           kept.width != info.width || kept.height != info.height;
                                }),
                 frames.end());
    for (const SP<Proc::IDataVideo>& frame : frames) {
        if (frame->GetRefCount() == 1)
            return frame;
    }
    SP<Proc::IDataVideo> frame = FrameTools::CreateFrame(pixelFormat, info);
    if (frames.size() < KEPT)
        frames.push_back(frame);
    return frame;
}

// A row of out = (full * (255 - b) + source * b) / 255, rounded as EffectRunner::Blend rounds it: for
// x = full * keep + source * b + 127 (at most 65152), x / 255 = (x + 1 + (x >> 8)) >> 8, in 16 bits.
void BlendRow(std::uint8_t* out, const std::uint8_t* full, const std::uint8_t* source, std::uint32_t bytes,
              std::uint16_t keep, std::uint16_t b)
{
    std::uint32_t x = 0;
#if CV_SIMD
    const cv::v_uint16 keeps = cv::vx_setall_u16(keep);
    const cv::v_uint16 weights = cv::vx_setall_u16(b);
    const cv::v_uint16 half = cv::vx_setall_u16(127);
    const cv::v_uint16 one = cv::vx_setall_u16(1);
    const auto lanes = static_cast<std::uint32_t>(cv::v_uint8::nlanes);
    for (; x + lanes <= bytes; x += lanes) {
        cv::v_uint16 r0, r1, s0, s1;
        cv::v_expand(cv::vx_load(full + x), r0, r1);
        cv::v_expand(cv::vx_load(source + x), s0, s1);
        cv::v_uint16 t0 = cv::v_mul_wrap(r0, keeps) + cv::v_mul_wrap(s0, weights) + half;
        cv::v_uint16 t1 = cv::v_mul_wrap(r1, keeps) + cv::v_mul_wrap(s1, weights) + half;
        t0 = (t0 + one + (t0 >> 8)) >> 8;
        t1 = (t1 + one + (t1 >> 8)) >> 8;
        cv::v_store(out + x, cv::v_pack(t0, t1));
    }
#endif
    for (; x < bytes; ++x) {
        const std::uint16_t sum = static_cast<std::uint16_t>(full[x] * keep + source[x] * b + 127);
        out[x] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(sum + 1 + (sum >> 8)) >> 8);
    }
}

// out = (full * (255 - b) + source * b) / 255 into a frame of frames, as EffectRunner::Blend rounds it.
SP<Proc::IDataVideo> BlendedCopy(const SP<Proc::IDataVideo>& full, const SP<Proc::IDataVideo>& source, int b,
                                 std::vector<SP<Proc::IDataVideo>>& frames, const std::function<bool()>& stop)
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
    SP<Proc::IDataVideo> out = FreeFrame(frames, full->GetPixelFormat(), a);
    const auto keep = static_cast<std::uint16_t>(255 - b);
    const auto weight = static_cast<std::uint16_t>(b);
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
                for (std::uint32_t y = begin; y < end; ++y)
                    BlendRow(to.GetOffsetPtr(0, y), from.GetOffsetPtr(0, y), under.GetOffsetPtr(0, y),
                             to.widthBytes, keep, weight);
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
    // The preview size full was rendered for (empty: full size).
    cv::Size size;
    // The frames the blended previews are written into.
    std::vector<SP<Proc::IDataVideo>> frames;
};

PackageStroke::PackageStroke(Kind kind, std::string packageName, std::string presetId,
                             Continuation continuation)
    : m_kind(kind),
      m_continuation(continuation),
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
    bool found = false;
    switch (m_continuation) {
        case Continuation::Latest:
            found = context.LatestPackage(m_packageName, m_latest, m_basic);
            break;
        case Continuation::CurrentStep:
            found = context.CurrentPackage(m_packageName, m_latest, m_basic);
            break;
        case Continuation::Anew:
            break;
    }
    if (!found) {
        m_latest = nullptr;
        m_basic = nullptr;
    }
}

SP<EffectsSettings> PackageStroke::RunEffects(IStrokeContext& context, const EffectsSettings& given)
{
    // A set painted with its enabled flag off is an edit of its own (an enhancement's apply), not the next
    // value of an open one: the run begins the package anew on the current image, which it keeps.
    if (!given.IsEnabled() && !m_looked)
        m_continuation = Continuation::Anew;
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
    // The step continues the package when it is the current step's (else it begins one); begun anew, it
    // starts the package on the current step.
    package.SetIndex(m_continuation == Continuation::Anew ? context.CurrentStep() : -1);
    return settings;
}

IStrokeStrategy::EffectPreview PackageStroke::Preview(IStrokeContext& context, bool exact)
{
    FindPackage(context);
    SP<EffectsSettings> effects = context.Run().effects->Clone();
    SP<Proc::IDataVideo> base = m_basic ? m_basic : context.Run().base;
    // A package that began on an image of another size previews at full size.
    const Conf::FrameInfo& now = *context.Run().base->GetFrameInfo();
    const bool sameSize =
        base->GetFrameInfo()->width == now.width && base->GetFrameInfo()->height == now.height;
    const cv::Size size = sameSize ? context.Run().previewSize : cv::Size();
    std::shared_ptr<PreviewScale> scale = context.Run().previewScale;
    if (m_kind == Kind::Effects) {
        return [effects, base, exact, size, scale](EffectRunner& runner,
                                                   const EffectRunner::Context& renderContext) {
            return PreviewRender::RenderAt(runner, *effects, base, renderContext, exact, size, scale.get());
        };
    }
    std::shared_ptr<BlendCache> cache = m_cache;
    return [effects, base, exact, size, scale, cache](EffectRunner& runner,
                                                      const EffectRunner::Context& renderContext) {
        const int blend = std::clamp(effects->GetPackage().GetBlendValue(), 0, 255);
        // One preview renders at a time (the preview worker), so the cache is only locked against the
        // run's end.
        std::lock_guard<std::mutex> lock(cache->mutex);
        if (!cache->full || cache->exact != exact || cache->size != size) {
            SP<EffectsSettings> unblended = effects->Clone();
            unblended->GetPackage().SetBlendValue(0);
            cache->full =
                PreviewRender::RenderAt(runner, *unblended, base, renderContext, exact, size, scale.get());
            cache->exact = exact;
            cache->size = size;
        }
        // The image under the blend at the size the effects were rendered at.
        const Conf::FrameInfo& rendered = *cache->full->GetFrameInfo();
        const bool scaled = scale && !size.empty() && static_cast<int>(rendered.width) == size.width &&
                            static_cast<int>(rendered.height) == size.height;
        const SP<Proc::IDataVideo> under = scaled ? scale->Image(base, size) : base;
        return BlendedCopy(cache->full, under, blend, cache->frames, renderContext.stop);
    };
}

}  // namespace DovizIded
}  // namespace Zelbor
