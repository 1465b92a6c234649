#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// A horizon when the last value is at least the first (false when either is not a number).
class HorizonDetector : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        const std::vector<std::vector<float>> outputs = ProcessImpl(frame);
        const std::vector<float>& values = Detectors::FirstTensor(outputs);
        return new NeuralResult{values.back() >= values.front()};
    }
};

// The class, as the enumerator of the same name hides it outside this namespace.
using HorizonDetectorDetector = HorizonDetector;

}  // namespace

NeuralBase* CreateHorizonDetector(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<HorizonDetectorDetector>(effectFactory,
                                                      DownloadableResourse::DeepHorizonDetector, 256, 256, 1);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
