#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

// The label planes of the whole picture, at 512 x 512.
NeuralBase* CreateSegmentation(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<Detectors::FirstTensorDetector>(
        effectFactory, DownloadableResourse::DeepSegmentor512, 512, 512, 3);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
