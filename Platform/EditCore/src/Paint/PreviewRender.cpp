#include "Paint/PreviewRender.h"

#include "Paint/PreviewScale.h"

#include "Effects/EffectCatalog.h"
#include "Render/FrameTools.h"
#include "Render/MaskBlender.h"
#include "Render/RenderCancelled.h"

#include <EditCore/Effects/SettingsEffectMaskBlender.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace DovizIded {
namespace {

void CheckStop(const EffectRunner::Context& context)
{
    if ((context.stop && context.stop()) || (context.progress && context.progress->CheckForStop()))
        BOOST_THROW_EXCEPTION(AddStack(RenderCancelled("The preview was stopped")));
}

bool Runs(const IEffectSettings::ConstPtr& effect)
{
    return effect && !effect->IsEmpty() && effect->GetClassId() != Proc::SettingsEffectEmpty::CLASS_ID;
}

// The mask blender an effect carries, or null.
const SettingsEffectMaskBlender* BlenderOf(const IEffectSettings& effect)
{
    if (effect.GetClassId() != SettingsEffectMaskBlender::CLASS_ID)
        return nullptr;
    return dynamic_cast<const SettingsEffectMaskBlender*>(&effect.GetEffectSettingsRef());
}

// The effects of a list that run, as the runner takes them. The blender's lists are read-only; the
// preview's runs never write results back (writeBack is off for them), so the effects are only read.
IEffectSettings::List Running(const IEffectSettings::ConstList& effects)
{
    IEffectSettings::List list;
    for (const IEffectSettings::ConstPtr& effect : effects) {
        if (Runs(effect))
            list.emplace_back(const_cast<IEffectSettings*>(effect.get()));
    }
    return list;
}

// Whether an effect that runs looks at neighbouring pixels over distances its traits scale with the image.
bool NeedsScaling(const IEffectSettings& effect)
{
    const EffectTraits traits = EffectCatalog::TraitsOf(effect.GetClassId());
    return !traits.IsPerPixel(effect.GetEffectSettingsRef()) && traits.scaleSettings;
}

// The effect for the image scaled by factor: a copy with its settings scaled when it looks at neighbouring
// pixels and its traits scale it (mask blenders with their lists scaled alike), else the effect itself.
template <class Ptr>
Ptr ScaledEffect(const Ptr& effect, double factor)
{
    if (!Runs(effect))
        return effect;
    if (const SettingsEffectMaskBlender* blender = BlenderOf(*effect)) {
        SettingsEffectMaskBlender scaled = *blender;
        bool changed = false;
        for (IEffectSettings::ConstList* list : {&scaled.PreEffects, &scaled.Effects}) {
            for (IEffectSettings::ConstPtr& inner : *list) {
                const IEffectSettings::ConstPtr copy = ScaledEffect(inner, factor);
                changed = changed || copy != inner;
                inner = copy;
            }
        }
        if (!changed)
            return effect;
        IEffectSettings::Ptr copy = effect->Clone();
        copy->SetEffectSettings(scaled);
        return copy;
    }
    if (!NeedsScaling(*effect))
        return effect;
    return EffectCatalog::ScaledCopy(*effect, factor);
}

// The package for the image scaled by factor: effects that look at neighbouring pixels with their
// distances scaled where their traits scale them; the others as they are.
EffectsSettings ScaledPackage(const EffectsSettings& package, double factor)
{
    EffectsSettings scaled(package);
    for (IEffectSettings::Ptr& effect : scaled.GetEffects())
        effect = ScaledEffect(effect, factor);
    return scaled;
}

bool SameShape(const Proc::IDataVideo& a, const Proc::IDataVideo& b)
{
    return a.GetPixelFormat() == b.GetPixelFormat() && a.GetFrameInfo()->width == b.GetFrameInfo()->width &&
           a.GetFrameInfo()->height == b.GetFrameInfo()->height;
}

SP<Proc::IDataVideo> Scale(const Proc::IDataVideo& frame, std::uint32_t width, std::uint32_t height,
                           int interpolation)
{
    Conf::FrameInfo info = *frame.GetFrameInfo();
    info.width = width;
    info.height = height;
    SP<Proc::IDataVideo> scaled = FrameTools::CreateFrame(frame.GetPixelFormat(), info);
    cv::Mat target = FrameTools::PixelView(*scaled);
    cv::resize(FrameTools::PixelView(frame), target, target.size(), 0.0, 0.0, interpolation);
    scaled->SetPts(frame.GetPts());
    scaled->SetTime(frame.GetTime());
    return scaled;
}

// The image at full size and on the small copy; whichever was changed last is the true one, the other
// is made from it when asked for.
class Proxy
{
public:
    Proxy(const SP<Proc::IDataVideo>& source, std::uint32_t smallWidth, std::uint32_t smallHeight)
        : m_full(source),
          m_width(source->GetFrameInfo()->width),
          m_height(source->GetFrameInfo()->height),
          m_smallWidth(smallWidth),
          m_smallHeight(smallHeight)
    {
    }

    const SP<Proc::IDataVideo>& Full()
    {
        if (!m_full)
            m_full = Scale(*m_small, m_width, m_height, cv::INTER_LINEAR);
        return m_full;
    }
    const SP<Proc::IDataVideo>& Small()
    {
        if (!m_small)
            m_small = Scale(*m_full, m_smallWidth, m_smallHeight, cv::INTER_AREA);
        return m_small;
    }
    void SetFull(const SP<Proc::IDataVideo>& full)
    {
        m_full = full;
        m_small = nullptr;
    }
    void SetSmall(const SP<Proc::IDataVideo>& small)
    {
        m_small = small;
        m_full = nullptr;
    }
    void SetBoth(const SP<Proc::IDataVideo>& full, const SP<Proc::IDataVideo>& small)
    {
        m_full = full;
        m_small = small;
    }

private:
    SP<Proc::IDataVideo> m_full;
    SP<Proc::IDataVideo> m_small;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_smallWidth;
    std::uint32_t m_smallHeight;
};

// Runs effects at full size (all per-pixel) or on the small copy; false when they changed the frame's
// size or format.
bool RunOn(EffectRunner& runner, const IEffectSettings::List& effects, Proxy& proxy,
           const EffectRunner::Context& context)
{
    if (effects.empty())
        return true;
    const bool full = EffectRunner::AllPerPixel(effects);
    const SP<Proc::IDataVideo> input = full ? proxy.Full() : proxy.Small();
    const SP<Proc::IDataVideo> output = runner.Run(effects, input, context);
    if (output.get() == input.get())
        return true;
    if (!SameShape(*output, *input))
        return false;
    if (full)
        proxy.SetFull(output);
    else
        proxy.SetSmall(output);
    return true;
}

// A mask blender: PreEffects, then Effects blended into their input at full size; false when the
// effects changed the frame's size or format.
bool RunBlender(EffectRunner& runner, const SettingsEffectMaskBlender& blender, Proxy& proxy,
                const EffectRunner::Context& context)
{
    if (!RunOn(runner, Running(blender.PreEffects), proxy, context))
        return false;
    const IEffectSettings::List effects = Running(blender.Effects);
    if (effects.empty())
        return true;
    CheckStop(context);
    const SP<Proc::IDataVideo> base = proxy.Full();
    int uniform = 0;
    const cv::Mat weights = MaskBlender::Weights(blender, context.selectionMask, base->GetFrameInfo()->width,
                                                 base->GetFrameInfo()->height, uniform);
    if (weights.empty() && uniform == 0)
        return true;

    const bool full = EffectRunner::AllPerPixel(effects);
    const SP<Proc::IDataVideo> input = full ? base : proxy.Small();
    const SP<Proc::IDataVideo> output = runner.Run(effects, input, context);
    if (output.get() == input.get())
        return true;
    if (!SameShape(*output, *input))
        return false;
    CheckStop(context);
    const SP<Proc::IDataVideo> result =
        full ? output
             : Scale(*output, base->GetFrameInfo()->width, base->GetFrameInfo()->height, cv::INTER_LINEAR);
    if (weights.empty() && uniform == 255) {
        if (full)
            proxy.SetFull(result);
        else
            proxy.SetBoth(result, output);
        return true;
    }
    MaskBlender::Lerp(*result, *base, weights, uniform);
    proxy.SetFull(result);
    return true;
}

}  // namespace

bool PreviewRender::IsScalable(const EffectsSettings& package)
{
    const IEffectSettings::List& effects = package.GetEffects();
    return std::all_of(effects.begin(), effects.end(), [](const IEffectSettings::Ptr& effect) {
        if (!Runs(effect))
            return true;
        if (const SettingsEffectMaskBlender* blender = BlenderOf(*effect))
            return EffectRunner::AllScalable(Running(blender->PreEffects)) &&
                   EffectRunner::AllScalable(Running(blender->Effects));
        return EffectRunner::AllScalable({effect});
    });
}

bool PreviewRender::IsFullSize(const EffectsSettings& package)
{
    const IEffectSettings::List& effects = package.GetEffects();
    return std::all_of(effects.begin(), effects.end(), [](const IEffectSettings::Ptr& effect) {
        if (!Runs(effect))
            return true;
        if (const SettingsEffectMaskBlender* blender = BlenderOf(*effect))
            return EffectRunner::AllPerPixel(Running(blender->PreEffects)) &&
                   EffectRunner::AllPerPixel(Running(blender->Effects));
        return EffectRunner::AllPerPixel({effect});
    });
}

SP<Proc::IDataVideo> PreviewRender::Render(EffectRunner& runner, const EffectsSettings& package,
                                           const SP<Proc::IDataVideo>& source,
                                           const EffectRunner::Context& context, bool exact)
{
    CheckStop(context);
    const Conf::FrameInfo& info = *source->GetFrameInfo();
    const std::uint32_t longer = std::max(info.width, info.height);
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(source->GetPixelFormat());
    const bool packed = description != nullptr && description->planes == 1 &&
                        (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) == 0;
    if (exact || !packed || longer <= PROXY_SIDE || IsFullSize(package))
        return runner.Run(package, source, context);

    const double scale = static_cast<double>(PROXY_SIDE) / longer;
    const EffectsSettings scaled = ScaledPackage(package, scale);
    const auto smallWidth = static_cast<std::uint32_t>(
        std::clamp(std::lround(info.width * scale), 1L, static_cast<long>(PROXY_SIDE)));
    const auto smallHeight = static_cast<std::uint32_t>(
        std::clamp(std::lround(info.height * scale), 1L, static_cast<long>(PROXY_SIDE)));
    Proxy proxy(source, smallWidth, smallHeight);
    EffectRunner::Context inner = context;
    inner.writeBack = false;

    // Runs of effects between mask blenders go to the runner together; each blender on its own. The
    // effects that run on the small copy look at neighbouring pixels over distances scaled alike.
    const IEffectSettings::List& effects = scaled.GetEffects();
    IEffectSettings::List plain;
    bool sameSize = true;
    for (std::size_t i = 0; i <= effects.size() && sameSize; ++i) {
        const bool end = i == effects.size();
        if (!end && !Runs(effects[i]))
            continue;
        const SettingsEffectMaskBlender* blender = end ? nullptr : BlenderOf(*effects[i]);
        if (!end && blender == nullptr) {
            plain.push_back(effects[i]);
            continue;
        }
        CheckStop(context);
        sameSize = RunOn(runner, plain, proxy, inner);
        plain.clear();
        if (sameSize && blender != nullptr)
            sameSize = RunBlender(runner, *blender, proxy, inner);
    }
    if (!sameSize) {
        VLOG(30) << "A preview's effects change the frame's size; it is rendered at full size";
        return runner.Run(package, source, context);
    }
    CheckStop(context);
    return EffectRunner::ApplyBlendValue(package, proxy.Full(), source);
}

SP<Proc::IDataVideo> PreviewRender::RenderAt(EffectRunner& runner, const EffectsSettings& package,
                                             const SP<Proc::IDataVideo>& source,
                                             const EffectRunner::Context& context, bool exact,
                                             const cv::Size& size, PreviewScale* scale)
{
    if (!exact && scale != nullptr && !size.empty() && PreviewScale::CanScale(*source)) {
        if (SP<Proc::IDataVideo> scaled = RenderScaled(runner, package, source, context, size, *scale))
            return scaled;
        VLOG(30) << "A preview's effects change the frame's size; it is rendered at full size";
    }
    return Render(runner, package, source, context, exact);
}

SP<Proc::IDataVideo> PreviewRender::RenderScaled(EffectRunner& runner, const EffectsSettings& package,
                                                 const SP<Proc::IDataVideo>& source,
                                                 const EffectRunner::Context& context, const cv::Size& size,
                                                 PreviewScale& scale)
{
    CheckStop(context);
    const Conf::FrameInfo& info = *source->GetFrameInfo();
    cv::Size work = size;
    if (!IsScalable(package)) {
        // Effects that look at neighbouring pixels and cannot be scaled see the picture at Render's proxy
        // scale, or finer.
        const std::uint32_t longer = std::max(info.width, info.height);
        const std::uint32_t proxy = std::min(longer, PROXY_SIDE);
        if (static_cast<std::uint32_t>(std::max(size.width, size.height)) < proxy) {
            const double factor = static_cast<double>(proxy) / longer;
            work = cv::Size(static_cast<int>(std::clamp(std::lround(info.width * factor), 1L,
                                                        static_cast<long>(info.width))),
                            static_cast<int>(std::clamp(std::lround(info.height * factor), 1L,
                                                        static_cast<long>(info.height))));
        }
    }
    // Effects that look at neighbouring pixels over distances in pixels have them scaled to the copy.
    const double factor = static_cast<double>(std::max(work.width, work.height)) /
                          static_cast<double>(std::max(info.width, info.height));
    const EffectsSettings scaled = factor < 1.0 ? ScaledPackage(package, factor) : package;
    SP<Proc::IDataVideo> input = scale.Image(source, work);
    EffectRunner::Context inner = context;
    inner.selectionMask = scale.Mask(context.selectionMask, work);
    inner.writeBack = false;
    CheckStop(context);
    const SP<Proc::IDataVideo> output = Render(runner, scaled, input, inner, false);
    if (!output || !SameShape(*output, *input))
        return nullptr;
    CheckStop(context);
    if (work == size)
        return output;
    return PreviewScale::ScaleImage(*output, size);
}

}  // namespace DovizIded
}  // namespace Zelbor
