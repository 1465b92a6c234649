#pragma once

#include "Render/EffectRunner.h"

#include <opencv2/core.hpp>

#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

class PreviewScale;

// The renders of live previews: the image with a package applied, at the source's full size, fast enough
// to follow a dragged slider.
class EDITCORE_EXPORT PreviewRender
{
public:
    // The longer side of the copy that effects looking at neighbouring pixels are previewed on.
    static constexpr std::uint32_t PROXY_SIDE = 2048;

    // Renders a package for a live preview at source's full size. Packages whose effects are all
    // per-pixel (IsFullSize) run at full size, and so does every package when exact is set, when the
    // source's longer side is at most PROXY_SIDE or when its format is not packed. Otherwise the source is
    // scaled down so that its longer side is PROXY_SIDE (cv::INTER_AREA), the effects run on the small
    // copy in their order and the result is scaled back up (cv::INTER_LINEAR); effects whose traits scale
    // their settings (EffectTraits::scaleSettings) run with them scaled to the small copy, so that they
    // look as at full size, the others with their settings as they are; a run of effects between
    // mask blenders that are all per-pixel runs at full size instead. A mask blender runs its PreEffects
    // and its Effects in the same way, and its result, at full size, is blended with the full-size
    // weights (MaskBlender::Weights), so that pixels outside its mask keep their values. Effects that
    // change the frame's size make the whole package run at full size. The package's blend value applies
    // as EffectRunner::Run(package, ...) applies it. Throws RenderCancelled when context.stop() turns
    // true.
    static SP<Proc::IDataVideo> Render(EffectRunner& runner, const EffectsSettings& package,
                                       const SP<Proc::IDataVideo>& source,
                                       const EffectRunner::Context& context, bool exact);
    // Renders a package for a live preview of the whole picture scaled to size (smaller than source on both
    // sides; source of one packed plane). A package of per-pixel effects runs on the source scaled to size
    // (pixel area) with the selection scaled alike (nearest pixel), so that it equals the full-size
    // render scaled down but for rounding; so does a package whose effects that look at neighbouring
    // pixels all scale (IsScalable), with their settings scaled to size, so that it looks like the
    // full-size render scaled down. Other packages run on a copy no smaller than Render's proxy (longer
    // side PROXY_SIDE, or the source when that is smaller), the effects that scale with their settings
    // scaled to the copy, and the result is scaled down to size. Null when the effects
    // change the frame's size or format (the caller renders at full size then). The copies come from
    // scale. Throws RenderCancelled when context.stop() turns true.
    static SP<Proc::IDataVideo> RenderScaled(EffectRunner& runner, const EffectsSettings& package,
                                             const SP<Proc::IDataVideo>& source,
                                             const EffectRunner::Context& context, const cv::Size& size,
                                             PreviewScale& scale);
    // A live preview at size when size is not empty and neither exact nor the source's format stands in
    // the way (RenderScaled), else at full size (Render).
    static SP<Proc::IDataVideo> RenderAt(EffectRunner& runner, const EffectsSettings& package,
                                         const SP<Proc::IDataVideo>& source,
                                         const EffectRunner::Context& context, bool exact,
                                         const cv::Size& size, PreviewScale* scale);
    // Every effect of the package that runs is per-pixel (EffectCatalog traits, one input, no target size); a
    // mask blender counts when every effect of its PreEffects and Effects does.
    static bool IsFullSize(const EffectsSettings& package);
    // Every effect of the package that runs is per-pixel or has its settings scaled with the image
    // (EffectTraits::IsScalable; one input, no target size); a mask blender counts when every effect of
    // its PreEffects and Effects does.
    static bool IsScalable(const EffectsSettings& package);
};

}  // namespace DovizIded
}  // namespace Zelbor
