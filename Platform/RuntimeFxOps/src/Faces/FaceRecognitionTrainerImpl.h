#pragma once

#include "Faces/FaceEffectBase.h"

#include <PictureParams/SettingsEffectFaceRecognitionTrainer.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// The face recognition trainer: computes the descriptor of the settings' face in the frame
// (FaceDescriptor) into the settings' result. The descriptor does not depend on the label.
class FaceRecognitionTrainerImpl : public FaceEffectBase<Proc::SettingsEffectFaceRecognitionTrainer>
{
public:
    FaceRecognitionTrainerImpl();
    ~FaceRecognitionTrainerImpl() override;

protected:
    // Throws EffectException for a face without eye landmarks; the result is then empty.
    void ProcessFrame(const Proc::IDataVideo& frame,
                      Proc::SettingsEffectFaceRecognitionTrainer& settings) override;
};

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
