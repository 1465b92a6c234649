#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <memory>
#include <string>

namespace Zelbor {
namespace DovizIded {

// Runs of the effects-package painters: a slider or intensity drag over a package already in the
// image. The previews render on the package's basic frame, so the package shows once, and the run ends
// as the next step of the package.
//
// Effects: the effects given to PaintEffect replace, effect by effect of one class id, those of the
// package's latest step (effects the package lacks are added). Blend: the package's latest effects stay
// and only the blend value given to PaintEffect changes; they render once a run and each value blends
// that result with the basic frame.
//
// The package's basic frame and latest effects are looked up as Continuation says; a run begun anew
// renders on the current image and its step starts the package there. A run whose first effects set has
// its enabled flag off begins anew whatever the painter says.
class PackageStroke : public IStrokeStrategy
{
public:
    enum class Kind
    {
        Effects,
        Blend,
    };
    // Which step of the package the run goes on from.
    enum class Continuation
    {
        // The package's latest step in the current image (a preset's package under later steps).
        Latest,
        // The current step, when it is of the package (or a selection step that kept it); otherwise the
        // run begins the package on the current image.
        CurrentStep,
        // None: the run begins the package anew on the current image.
        Anew,
    };

    PackageStroke(Kind kind, std::string packageName, std::string presetId,
                  Continuation continuation = Continuation::Latest);

    Kind GetKind() const { return m_kind; }

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    SP<EffectsSettings> RunEffects(IStrokeContext& context, const EffectsSettings& given) override;
    EffectPreview Preview(IStrokeContext& context, bool exact) override;

private:
    struct BlendCache;

    // Looks the package up once a run.
    void FindPackage(IStrokeContext& context);

    Kind m_kind;
    Continuation m_continuation;
    std::string m_packageName;
    std::string m_presetId;
    bool m_looked = false;
    SP<EffectsSettings> m_latest;
    SP<Proc::IDataVideo> m_basic;
    std::shared_ptr<BlendCache> m_cache;
};

}  // namespace DovizIded
}  // namespace Zelbor
