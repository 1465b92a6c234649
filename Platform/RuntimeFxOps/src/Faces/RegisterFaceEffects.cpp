/*
 * Ties the settings class ids of face detection and face recognition training to functions that
 * create the effects, both under the OPENCV implementation name.
 */
#include "../Registration.h"

#include "Faces/FaceDetectionImpl.h"
#include "Faces/FaceRecognitionTrainerImpl.h"

#include <PictureParams/ImplRudidNames.h>

namespace Zelbor {
namespace RuntimeFx {
namespace {

// Each instantiation gives a plain function to register. Both factories go unused because the
// effects are default-constructed.
template <class Effect>
SP<Proc::IOneInputEffectVideo> Create(const SP<const Proc::IEffectFactory>&,
                                      const SP<const Proc::IFactoryDataVideo>&)
{
    // Every call builds a new effect, so no two callers share one's settings.
    return SP<Proc::IOneInputEffectVideo>(new Effect);
}

}  // namespace

void RegisterFaceEffects(Proc::IEffectRegistry& registry)
{
    registry.RegisterOneInputEffect(Proc::SettingsEffectFaceDetection::CLASS_ID, Proc::ImplRudidNames::OPENCV,
                                    Create<Faces::FaceDetectionImpl>, 0);
    registry.RegisterOneInputEffect(Proc::SettingsEffectFaceRecognitionTrainer::CLASS_ID,
                                    Proc::ImplRudidNames::OPENCV, Create<Faces::FaceRecognitionTrainerImpl>,
                                    0);
}

}  // namespace RuntimeFx
}  // namespace Zelbor
