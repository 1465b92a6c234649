/*
 * Maps a detector type to a newly built detector that the caller owns, handing it the effect
 * factory of the CoreManager instance. The face detector also gets a frame factory, as it pads
 * crops in frames of its own.
 */
#include <Neural/CreateNeural.h>

#include <MediaRuntime/Runtime/CoreManager.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

NeuralBase* CreateNeural(NeuralType type)
{
    // The unsigned cast turns a negative type into a huge one, so this single test rejects both
    // ends with null before CoreManager is used.
    if (static_cast<unsigned int>(type) > static_cast<unsigned int>(Segmentation))
        return nullptr;
    SP<const IEffectFactory> effects = Core::CoreManager::Instance().GetEffectFactory();
    switch (type) {
        case Adjuster:
            return CreateAdjuster(effects);
        case Aligner:
            return CreateAligner(effects);
        case AutoTagger:
            return CreateAutoTagger(effects);
        case Colorizer:
            return CreateColorizer(effects);
        case FaceRectDetector: {
            SP<const IFactoryDataVideo> frames = Core::CoreManager::Instance().GetDataVideoFFFactory();
            return CreateFaceRectDetector(effects, frames);
        }
        case HazeDetector:
            return CreateHazeDetector(effects);
        case HorizonDetector:
            return CreateHorizonDetector(effects);
        case ImageQualityAssessment:
            return CreateImageQualityAssessment(effects);
        case Segmentation:
            return CreateSegmentation(effects);
    }
    return nullptr;
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
