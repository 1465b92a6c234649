#pragma once

#include "Faces/FaceEffectBase.h"
#include "Faces/FaceLandmarker.h"

#include <PictureParams/SettingsEffectFaceDetection.h>

#include <memory>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// The face detection: finds the faces of the frame with their landmarks and puts them into the
// settings' face list. The settings' parameter names the models folder, empty for the downloaded
// libraries (FaceModelFolder). Without a usable landmark model there it reports no faces and logs a
// warning; the model is loaded once per folder and kept, and looked for again while it is missing.
class FaceDetectionImpl : public FaceEffectBase<Proc::SettingsEffectFaceDetection>
{
public:
    FaceDetectionImpl();
    ~FaceDetectionImpl() override;

protected:
    // Throws EffectException for a models folder outside the downloaded libraries.
    void ProcessFrame(const Proc::IDataVideo& frame, Proc::SettingsEffectFaceDetection& settings) override;

private:
    FaceLandmarker* GetLandmarker(const std::string& folder);

    std::string m_model;
    bool m_modelFailed = false;
    std::unique_ptr<FaceLandmarker> m_landmarker;
};

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
