#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

#include <cmath>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// Haze when the score rounds (halves away from zero) to anything but 0.
class HazeDetector : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        const float score = Detectors::FirstTensor(ProcessImpl(frame))[0];
        return new NeuralResult{std::lroundf(score) != 0};
    }
};

// The class, as the enumerator of the same name hides it outside this namespace.
using HazeDetectorDetector = HazeDetector;

}  // namespace

NeuralBase* CreateHazeDetector(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<HazeDetectorDetector>(effectFactory, DownloadableResourse::DeepHazeDetector256,
                                                   256, 256, 3);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
