#include "Faces/FaceDescriptor.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <opencv2/face.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {
namespace {

// Where the eyes go in the aligned picture, as parts of its side.
constexpr double EYE_LEFT = 0.3;
constexpr double EYE_RIGHT = 0.7;
constexpr double EYE_HEIGHT = 0.38;
constexpr int GRID = 8;

// The eye point, or the centre of the eye's contour when the point is not set.
bool EyeCentre(const Proc::Face::Eye& eye, cv::Point2d& centre)
{
    if (eye.point.x >= 0 && eye.point.y >= 0) {
        centre = cv::Point2d(eye.point.x, eye.point.y);
        return true;
    }
    if (eye.points.empty())
        return false;
    centre = cv::Point2d(0, 0);
    for (const Proc::Face::Point& p : eye.points)
        centre += cv::Point2d(p.x, p.y);
    centre *= 1.0 / static_cast<double>(eye.points.size());
    return true;
}

}  // namespace

std::vector<float> FaceDescriptor::Compute(const cv::Mat& gray, const Proc::Face& face)
{
    cv::Point2d first;
    cv::Point2d second;
    if (!EyeCentre(face.eyes.first, first) || !EyeCentre(face.eyes.second, second) || first == second)
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException("The face has no eye landmarks")));

    // The similarity that takes the first eye to its place and the eye line to the horizontal.
    const cv::Point2d line = second - first;
    const double scale = (EYE_RIGHT - EYE_LEFT) * SIDE / std::hypot(line.x, line.y);
    const double angle = std::atan2(line.y, line.x);
    const double a = scale * std::cos(angle);
    const double b = scale * std::sin(angle);
    const cv::Point2d target(EYE_LEFT * SIDE, EYE_HEIGHT * SIDE);
    const cv::Matx23d transform(a, b, target.x - (a * first.x + b * first.y), -b, a,
                                target.y - (-b * first.x + a * first.y));
    cv::Mat aligned;
    cv::warpAffine(gray, aligned, transform, cv::Size(SIDE, SIDE), cv::INTER_LINEAR, cv::BORDER_REPLICATE);

    const cv::Ptr<cv::face::LBPHFaceRecognizer> recognizer =
        cv::face::LBPHFaceRecognizer::create(1, 8, GRID, GRID);
    recognizer->train(std::vector<cv::Mat>{aligned}, std::vector<int>{0});
    const std::vector<cv::Mat> histograms = recognizer->getHistograms();
    if (histograms.empty() || histograms.front().empty())
        return {};
    const cv::Mat histogram = histograms.front().reshape(1, 1);
    return std::vector<float>(histogram.begin<float>(), histogram.end<float>());
}

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
