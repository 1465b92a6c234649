#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// The six adjustment values, as the model gives them.
class Adjuster : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        return new NeuralResult{Detectors::FirstTensor(ProcessImpl(frame))};
    }
};

// The class, as the enumerator of the same name hides it outside this namespace.
using AdjusterDetector = Adjuster;

}  // namespace

NeuralBase* CreateAdjuster(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<AdjusterDetector>(effectFactory, DownloadableResourse::DeepAdjuster256, 256, 256,
                                               3);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
