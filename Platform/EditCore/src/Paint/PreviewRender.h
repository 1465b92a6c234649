#pragma once

#include "Render/EffectRunner.h"

#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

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
    // copy in their order and the result is scaled back up (cv::INTER_LINEAR); a run of effects between
    // mask blenders that are all per-pixel runs at full size instead. A mask blender runs its PreEffects
    // and its Effects in the same way, and its result, at full size, is blended with the full-size
    // weights (MaskBlender::Weights), so that pixels outside its mask keep their values. Effects that
    // change the frame's size make the whole package run at full size. The package's blend value applies
    // as EffectRunner::Run(package, ...) applies it. Throws RenderCancelled when context.stop() turns
    // true.
    static SP<Proc::IDataVideo> Render(EffectRunner& runner, const EffectsSettings& package,
                                       const SP<Proc::IDataVideo>& source,
                                       const EffectRunner::Context& context, bool exact);
    // Every effect of the package that runs is per-pixel (EffectCatalog traits, one input, no target size); a
    // mask blender counts when every effect of its PreEffects and Effects does.
    static bool IsFullSize(const EffectsSettings& package);
};

}  // namespace DovizIded
}  // namespace Zelbor
