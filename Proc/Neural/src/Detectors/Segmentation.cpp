#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// The label planes of the whole picture, at 512 x 512.
class Segmentation : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        return new NeuralResult{Detectors::FirstTensor(ProcessImpl(frame))};
    }
};

// The class, as the enumerator of the same name hides it outside this namespace.
using SegmentationDetector = Segmentation;

}  // namespace

NeuralBase* CreateSegmentation(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<SegmentationDetector>(effectFactory, DownloadableResourse::DeepSegmentor512, 512,
                                                   512, 3);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
