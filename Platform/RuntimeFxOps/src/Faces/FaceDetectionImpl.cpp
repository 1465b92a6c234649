/*
 * Fills the face list of the settings from one frame at a time. A frame first empties the list,
 * then the models folder is resolved, a landmarker for it is fetched or loaded, and that
 * landmarker runs on the frame's grey picture. The landmarker stays between frames together with
 * the path it belongs to.
 */
#include "Faces/FaceDetectionImpl.h"

#include "Faces/FaceGrayView.h"
#include "Faces/FaceModelFolder.h"

#include <BaseRuntime/Exceptions/Exception.h>

#include <glog/logging.h>
#include <boost/exception/get_error_info.hpp>

#include <QFileInfo>
#include <QString>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

FaceDetectionImpl::FaceDetectionImpl() : FaceEffectBase(Proc::SettingsEffectFaceDetection(std::string())) {}

FaceDetectionImpl::~FaceDetectionImpl() = default;

void FaceDetectionImpl::ProcessFrame(const Proc::IDataVideo& frame,
                                     Proc::SettingsEffectFaceDetection& settings)
{
    // Cleared before anything can return or throw, so faces of an earlier frame do not remain.
    settings.Faces.clear();
    FaceLandmarker* landmarker = GetLandmarker(FaceModelFolder::Resolve(settings.Parameter));
    if (!landmarker)
        return;
    settings.Faces = landmarker->Detect(FaceGrayView(frame));
    VLOG(30) << GetEffectId() << " found " << settings.Faces.size() << " faces";
}

FaceLandmarker* FaceDetectionImpl::GetLandmarker(const std::string& folder)
{
    const std::string model = folder.empty() ? std::string() : folder + "/" + FaceModelFolder::LANDMARK_MODEL;
    // A loaded model and a failed load are both remembered for the same path. A missing file sets
    // neither, so the next frame looks for it again.
    if (model == m_model && (m_landmarker || m_modelFailed))
        return m_landmarker.get();
    m_model = model;
    m_modelFailed = false;
    m_landmarker.reset();

    // The model file itself must not lead out of the folder either.
    const QString canonical = QFileInfo(QString::fromStdString(model)).canonicalFilePath();
    // The canonical path has its symbolic links resolved. The added slash keeps a folder "/models"
    // from matching "/models-old/file".
    if (model.empty() || canonical.isEmpty() || !QFileInfo(canonical).isFile() ||
        !canonical.startsWith(QString::fromStdString(folder) + "/")) {
        LOG(WARNING) << "No face landmark model " << FaceModelFolder::LANDMARK_MODEL << " in \""
                     << (folder.empty() ? std::string("the downloaded libraries") : folder)
                     << "\": no faces are reported";
        return nullptr;
    }
    try {
        m_landmarker.reset(new FaceLandmarker(canonical.toStdString()));
    } catch (const Zelbor::Exception& e) {
        m_modelFailed = true;
        const std::string* description = boost::get_error_info<TagDescription>(e);
        LOG(WARNING) << (description ? *description : std::string(e.what())) << " (" << model
                     << "): no faces are reported";
    }
    return m_landmarker.get();
}

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
