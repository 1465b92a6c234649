/*
 * Computes a face descriptor from a grey view of the frame and hands it back through the same
 * settings object that named the face.
 */
#include "Faces/FaceRecognitionTrainerImpl.h"

#include "Faces/FaceDescriptor.h"
#include "Faces/FaceGrayView.h"

#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

FaceRecognitionTrainerImpl::FaceRecognitionTrainerImpl()
    : FaceEffectBase(Proc::SettingsEffectFaceRecognitionTrainer(Proc::Face(), std::string()))
{
}

FaceRecognitionTrainerImpl::~FaceRecognitionTrainerImpl() = default;

void FaceRecognitionTrainerImpl::ProcessFrame(const Proc::IDataVideo& frame,
                                              Proc::SettingsEffectFaceRecognitionTrainer& settings)
{
    // Cleared first: if Compute throws, the assignment never happens and an earlier descriptor
    // would remain.
    settings.Result.clear();
    settings.Result = FaceDescriptor::Compute(FaceGrayView(frame), settings.Face);
}

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
