#pragma once

#include <Neural/NeuralBase.h>
#include <Neural/NeuralExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>
#include <string>

namespace Zelbor {
namespace Proc {
namespace Neural {

// The detectors CreateNeural builds; the enumerators carry the detector class names.
enum NeuralType : int
{
    Adjuster = 0,
    Aligner = 1,
    AutoTagger = 2,
    Colorizer = 3,
    FaceRectDetector = 4,
    HazeDetector = 5,
    HorizonDetector = 6,
    ImageQualityAssessment = 7,
    Segmentation = 8,
};

// Names of the tagger's compiled-in configuration.
struct NEURAL_EXPORT Resource
{
    static const std::string AutoTag;
    static const std::string SysTagTr;
    // ":/OrdelloUtil/configs/<name>.json".
    static std::string GetName(const std::string& name);
};

// The number of values the catalogue's tagger answers with: one score per tag of its list. The model
// reads a whole 256 x 256 x 3 picture, so this is the length of its first output, not an input shape.
constexpr std::size_t AUTO_TAGGER_OUTPUTS = 68;

// A new detector of the type, its model loaded, built with the processing runtime's factories; null for a
// value outside 0..8. The detector starts without a reference: take it into an SP at once. Every
// Process result is the caller's to delete (take it into a std::unique_ptr). NeuralException code 1 when
// the model file is missing, code 2 when it cannot be built.
NEURAL_EXPORT NeuralBase* CreateNeural(NeuralType type);

NEURAL_EXPORT NeuralBase* CreateAdjuster(const SP<const IEffectFactory>& effectFactory);
NEURAL_EXPORT NeuralBase* CreateAligner(const SP<const IEffectFactory>& effectFactory);
NEURAL_EXPORT NeuralBase* CreateAutoTagger(const SP<const IEffectFactory>& effectFactory);
// As above, reading the tag list from tagListPath (a property-tree configuration, one property per tag
// in output order) instead of the compiled-in one.
NEURAL_EXPORT NeuralBase* CreateAutoTagger(const SP<const IEffectFactory>& effectFactory,
                                           const std::string& tagListPath);
NEURAL_EXPORT NeuralBase* CreateColorizer(const SP<const IEffectFactory>& effectFactory);
NEURAL_EXPORT NeuralBase* CreateHazeDetector(const SP<const IEffectFactory>& effectFactory);
NEURAL_EXPORT NeuralBase* CreateHorizonDetector(const SP<const IEffectFactory>& effectFactory);
NEURAL_EXPORT NeuralBase* CreateImageQualityAssessment(const SP<const IEffectFactory>& effectFactory);
NEURAL_EXPORT NeuralBase* CreateSegmentation(const SP<const IEffectFactory>& effectFactory);
// Loads no model: the cascade's three models are resolved and built stage by stage in Process.
NEURAL_EXPORT NeuralBase* CreateFaceRectDetector(const SP<const IEffectFactory>& effectFactory,
                                                 const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
