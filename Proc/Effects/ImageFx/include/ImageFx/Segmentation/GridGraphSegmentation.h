#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <atomic>

namespace Zelbor {
namespace Proc {

// The graph-cut segmentation: the frame (an image) and the hint mask (second input, the image's size) become
// a GRAY8 mask holding the foreground value on the source side of the minimum cut and the background value
// on the sink side. Hints equal to the foreground value tie a pixel to the source, hints equal to the
// background value to the sink; neighbours are linked the more strongly the closer their colours are.
// Throws EffectException without a hint mask or with one of another size; the frame then stays as it was,
// as it does after a stop request.
IMAGEFX_EXPORT SP<ITwoInputEffectVideo> CreateGridGraphSegmentation(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

namespace GridGraph {

// Capacity of the link between two grey values: exp(-(a - b)^2 / 16) * 1024 + 1, truncated (1 to 1025).
IMAGEFX_EXPORT int GreyWeight(int a, int b);
// Capacity of the link between two colours at squared distance d2 (summed over three bytes):
// exp(-d2 / 9 / 16) * 1024 + 1, truncated.
IMAGEFX_EXPORT int ColourWeight(int d2);

// Lets one stage of a run spend a fixed share of the steps of the controller its owner holds. The owner's
// controller member is referred to, not copied, so the calls follow it when it is replaced. Own steps are
// counted atomically (the solver's workers report at the same time) and passed on as whole steps:
// after k of n own steps the target has received floor(share * k / n).
class IMAGEFX_EXPORT ProgressController : public virtual Core::IProgressController
{
public:
    static SP<ProgressController> Create(const SP<Core::IProgressController>& target, double share);

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Notify(Core::NotifyEvent) override {}
    void SetMaximum(long long maximum) override;
    void SetProgress(long long) override {}
    void IncProgress(long long delta) override;
    bool CheckForStop() const override;

private:
    ProgressController(const SP<Core::IProgressController>& target, double share);

    const SP<Core::IProgressController>& m_target;
    const double m_share;
    std::atomic<long long> m_maximum{0};  // 0: one target step per own step
    std::atomic<long long> m_steps{0};
    std::atomic<long long> m_passed{0};
    RefCountImpl m_refCount;
};

}  // namespace GridGraph
}  // namespace Proc
}  // namespace Zelbor
