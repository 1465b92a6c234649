#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// The picture's quality score.
class ImageQualityAssessment : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        return new NeuralResult{static_cast<double>(Detectors::FirstTensor(ProcessImpl(frame))[0])};
    }
};

// The class, as the enumerator of the same name hides it outside this namespace.
using ImageQualityAssessmentDetector = ImageQualityAssessment;

}  // namespace

NeuralBase* CreateImageQualityAssessment(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<ImageQualityAssessmentDetector>(
        effectFactory, DownloadableResourse::ImageQualityAssessment, 224, 224, 3);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
