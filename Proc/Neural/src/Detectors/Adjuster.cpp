#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

// The six adjustment values, as the model gives them.
NeuralBase* CreateAdjuster(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<Detectors::FirstTensorDetector>(
        effectFactory, DownloadableResourse::DeepAdjuster256, 256, 256, 3);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
