#pragma once

#include "Render/EffectRunner.h"

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <functional>
#include <string>

namespace Zelbor {
namespace DovizIded {

struct StrokeRun;

// What an effect brush paints with: the run's effects over the image the run began on, rendered once for
// each change of the run's effects under the document's lock; erasing, the image before the run's
// package. The mask blender is rendered by its stage.
class EDITCORE_EXPORT BrushEffectResult
{
public:
    // The image the named package began on in the current image; null when the image holds no such
    // package or the package began on none.
    using PackageBasis = std::function<SP<Proc::IDataVideo>(const std::string& name)>;

    BrushEffectResult();
    BrushEffectResult(const BrushEffectResult&) = delete;
    BrushEffectResult& operator=(const BrushEffectResult&) = delete;

    // Effects of classId are rendered by stage.
    void SetCoreStage(const std::string& classId, const EffectRunner::CoreStage& stage);

    // Gives the run its effect result unless it has one: the run's effects over its base image (the base
    // image without effects) or, erasing, the image its package began on (the base image without one).
    // DovizIdedException when the effects give an image of another size or pixel format; the run is then
    // left without a result.
    void PrepareEffectResult(StrokeRun& run, bool erase, const PackageBasis& basisOf);
    // Whether the run's effects take a mask of their own and are given the area the run has painted
    // (every pixel it covers at all), so that their result changes as the run paints further.
    static bool DependsOnPaintedArea(const StrokeRun& run);

private:
    EffectRunner m_runner;
};

}  // namespace DovizIded
}  // namespace Zelbor
