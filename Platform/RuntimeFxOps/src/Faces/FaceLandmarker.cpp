/*
 * Finds faces in a grey picture and places 68 landmarks on each. The constructor loads the cascade
 * detector and the landmark model, and reports a failure of either as an exception. Detect
 * searches a reduced, contrast-equalized copy, maps the rectangles back to full size, and fits the
 * landmarks on the original pixels. MakeFace then cuts the landmarks into facial parts by their
 * fixed positions in the list.
 */
#include "Faces/FaceLandmarker.h"

#include "EffectError.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {
namespace {

constexpr std::size_t LANDMARK_COUNT = 68;
constexpr double SCALE_STEP = 1.1;
constexpr int MIN_NEIGHBOURS = 3;
constexpr int MIN_FACE_SIDE = 24;

Proc::Face::Point ToPoint(const cv::Point2f& point)
{
    return Proc::Face::Point(cvRound(point.x), cvRound(point.y));
}

// Landmarks first to last - 1.
Proc::Face::Points Range(const std::vector<cv::Point2f>& landmarks, std::size_t first, std::size_t last)
{
    Proc::Face::Points points;
    points.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        points.push_back(ToPoint(landmarks[i]));
    return points;
}

// Averages the six contour points from first on and rounds just once, after the division.
Proc::Face::Eye MakeEye(const std::vector<cv::Point2f>& landmarks, std::size_t first)
{
    cv::Point2f centre(0, 0);
    for (std::size_t i = first; i < first + 6; ++i)
        centre += landmarks[i];
    centre *= 1.0f / 6;
    return Proc::Face::Eye(Range(landmarks, first, first + 6), ToPoint(centre));
}

}  // namespace

const std::string FaceLandmarker::CASCADE_FILE =
    "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml";

FaceLandmarker::FaceLandmarker(const std::string& landmarkModel)
{
    try {
        if (!m_cascade.load(CASCADE_FILE))
            ThrowEffectError("Cannot load the face detector", CASCADE_FILE);
        cv::face::FacemarkLBF::Params parameters;
        parameters.verbose = false;
        m_landmarks = cv::face::FacemarkLBF::create(parameters);
        m_landmarks->loadModel(landmarkModel);
    } catch (const Zelbor::Exception&) {
        // Passes the program's own exceptions on unchanged; the handler below would otherwise
        // relabel a detector error as a landmark model error.
        throw;
    } catch (const std::exception& e) {
        ThrowEffectError(std::string("Cannot load the face landmark model: ") + e.what(), landmarkModel);
    }
}

std::vector<Proc::Face> FaceLandmarker::Detect(const cv::Mat& gray)
{
    if (gray.empty())
        return {};
    // Capped at 1, so small pictures are not enlarged. A longer side of twice DETECTION_SIDE gives
    // 0.5.
    const double scale = std::min(1.0, static_cast<double>(DETECTION_SIDE) / std::max(gray.cols, gray.rows));
    cv::Mat small;
    if (scale < 1.0)
        cv::resize(gray, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        small = gray;
    cv::Mat equalized;
    cv::equalizeHist(small, equalized);
    std::vector<cv::Rect> found;
    // A twentieth of the shorter side, but at least 24: 600 pixels give 30, while 300 would give
    // 15 and is raised to 24.
    const int minSide = std::max(MIN_FACE_SIDE, std::min(equalized.cols, equalized.rows) / 20);
    m_cascade.detectMultiScale(equalized, found, SCALE_STEP, MIN_NEIGHBOURS, 0, cv::Size(minSide, minSide));
    if (found.empty())
        return {};

    const cv::Rect whole(0, 0, gray.cols, gray.rows);
    std::vector<cv::Rect> rectangles;
    for (const cv::Rect& r : found) {
        // Dividing by the scale returns to full-size pixels: at 0.5, x = 100 becomes 200. Rounding
        // can push an edge past the border, so the rectangle is cut to the picture.
        const cv::Rect full(cvRound(r.x / scale), cvRound(r.y / scale), cvRound(r.width / scale),
                            cvRound(r.height / scale));
        const cv::Rect inside = full & whole;
        if (!inside.empty())
            rectangles.push_back(inside);
    }
    if (rectangles.empty())
        return {};
    std::vector<std::vector<cv::Point2f>> landmarks;
    try {
        if (!m_landmarks->fit(gray, rectangles, landmarks))
            return {};
    } catch (const std::exception& e) {
        LOG(WARNING) << "Face landmarks cannot be fitted: " << e.what();
        return {};
    }
    std::vector<Proc::Face> faces;
    // Landmarks and rectangles belong together by index. MakeFace reads up to index 67 unchecked,
    // so a set of another size is skipped here.
    for (std::size_t i = 0; i < rectangles.size() && i < landmarks.size(); ++i) {
        if (landmarks[i].size() != LANDMARK_COUNT) {
            LOG(WARNING) << "The face landmark model places " << landmarks[i].size() << " points, not "
                         << LANDMARK_COUNT;
            continue;
        }
        faces.push_back(MakeFace(landmarks[i], rectangles[i]));
    }
    return faces;
}

Proc::Face FaceLandmarker::MakeFace(const std::vector<cv::Point2f>& landmarks, const cv::Rect& rectangle)
{
    // The ranges exclude their end and together use the 68 points once: 17 outline, 10 eyebrow, 9
    // nose, 12 eye and 20 mouth points. The rectangle's second corner is x + width, y + height,
    // just outside its last pixel.
    return Proc::Face(Proc::Face::Outline(Range(landmarks, 0, 17)),
                      Proc::Face::Eyebrows(Range(landmarks, 17, 22), Range(landmarks, 22, 27)),
                      Proc::Face::Nose(Range(landmarks, 27, 31), Range(landmarks, 31, 36)),
                      Proc::Face::Eyes(MakeEye(landmarks, 36), MakeEye(landmarks, 42)),
                      Proc::Face::Mouth(Range(landmarks, 48, 60), Range(landmarks, 60, 68)),
                      Proc::Face::Rectangle(Proc::Face::Point(rectangle.x, rectangle.y),
                                            Proc::Face::Point(rectangle.br().x, rectangle.br().y)));
}

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
