#pragma once

#include <PictureParams/Face.h>

#include <opencv2/core.hpp>
#include <opencv2/face.hpp>
#include <opencv2/objdetect.hpp>

#include <string>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// Finds faces and their 68 landmarks in a grey picture: face rectangles with OpenCV's Haar cascade of
// frontal faces (from the system's OpenCV data), landmarks with a local-binary-feature landmark model
// (cv::face::FacemarkLBF). A face whose 68 landmarks cannot be fitted is left out (with a warning):
// every face found has all its points.
class FaceLandmarker
{
public:
    // The frontal-face cascade OpenCV installs.
    static const std::string CASCADE_FILE;
    // Faces are looked for on a copy whose longer side is at most this long.
    static constexpr int DETECTION_SIDE = 1024;

    // Loads the cascade and the landmark model. Throws EffectException when either cannot be loaded.
    explicit FaceLandmarker(const std::string& landmarkModel);

    // The faces in the picture, in the cascade's order; rectangles and points in the picture's pixels.
    std::vector<Proc::Face> Detect(const cv::Mat& gray);

    // The record of 68 landmarks in the usual layout (outline, eyebrows, nose bridge and base, eyes,
    // outer and inner mouth); each eye point is the centre of its eye's contour.
    static Proc::Face MakeFace(const std::vector<cv::Point2f>& landmarks, const cv::Rect& rectangle);

private:
    cv::CascadeClassifier m_cascade;
    cv::Ptr<cv::face::FacemarkLBF> m_landmarks;
};

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
