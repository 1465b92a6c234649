#pragma once

// Drawn faces for tests of the face effects and of the tools that use them: a bright oval with shaded eye
// sockets, brows, nose base and mouth, shaded enough for OpenCV's frontal-face cascade, where its 68
// landmarks lie, and a small landmark model learnt from such drawings. Users link OpenCV's core, imgproc,
// objdetect and face modules.

#include <opencv2/core.hpp>
#include <opencv2/face.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

// A drawn face: a bright oval with shaded eye sockets, brows, nose base and mouth and dark pupils,
// centred at centre and scaled by scale (1 gives a face of about 170 by 220 pixels).
inline void DrawFace(cv::Mat& gray, cv::Point2f centre, float scale, int mouthWidth = 32)
{
    const auto at = [&](float x, float y) {
        return cv::Point(cvRound(centre.x + x * scale), cvRound(centre.y + y * scale));
    };
    const auto size = [&](float w, float h) { return cv::Size(cvRound(w * scale), cvRound(h * scale)); };
    cv::ellipse(gray, at(0, 0), size(85, 110), 0, 0, 360, cv::Scalar(200), -1);
    cv::Mat shade = cv::Mat::zeros(gray.size(), CV_8UC1);
    for (const float side : {-35.0f, 35.0f}) {
        cv::ellipse(shade, at(side, -22), size(26, 16), 0, 0, 360, cv::Scalar(100), -1);
        cv::ellipse(shade, at(side, -45), size(28, 6), 0, 0, 360, cv::Scalar(100), -1);
    }
    cv::ellipse(shade, at(0, 35), size(18, 6), 0, 0, 360, cv::Scalar(50), -1);
    cv::ellipse(shade, at(0, 65), size(static_cast<float>(mouthWidth), 9), 0, 0, 360, cv::Scalar(100), -1);
    cv::GaussianBlur(shade, shade, cv::Size(), 3 * scale);
    gray -= shade;
    for (const float side : {-35.0f, 35.0f})
        cv::circle(gray, at(side, -22), cvRound(7 * scale), cv::Scalar(20), -1);
}

// Where the 68 landmarks of a drawn face lie.
inline std::vector<cv::Point2f> Landmarks(cv::Point2f centre, float scale)
{
    std::vector<cv::Point2f> points;
    const auto add = [&](double x, double y) {
        points.emplace_back(static_cast<float>(centre.x + x * scale),
                            static_cast<float>(centre.y + y * scale));
    };
    for (int i = 0; i < 17; ++i) {
        const double a = CV_PI * i / 16.0;
        add(-85 * std::cos(a), -10 + 104.5 * std::sin(a));
    }
    for (const double first : {-60.0, 12.0}) {
        for (int i = 0; i < 5; ++i)
            add(first + i * 12, i == 2 ? -48 : -45);
    }
    for (int i = 0; i < 4; ++i)
        add(0, -15 + i * 10);
    for (int i = 0; i < 5; ++i)
        add(-16 + i * 8, 35);
    const double eye[6][2] = {{-20, 0}, {-8, -8}, {8, -8}, {20, 0}, {8, 6}, {-8, 6}};
    for (const double side : {-35.0, 35.0}) {
        for (const auto& p : eye)
            add(side + p[0] * 0.9, -22 + p[1]);
    }
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * CV_PI * i / 12;
        add(-32 * std::cos(a), 65 + 9 * std::sin(a));
    }
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * CV_PI * i / 8;
        add(-20 * std::cos(a), 65 + 4 * std::sin(a));
    }
    return points;
}

inline cv::Mat FacePicture(cv::Size size, cv::Point2f centre, float scale, int mouthWidth = 32)
{
    cv::Mat gray(size, CV_8UC1, cv::Scalar(120));
    DrawFace(gray, centre, scale, mouthWidth);
    return gray;
}

// The hair of a drawn portrait lies above this line, in units of the face's scale above its centre.
constexpr float PORTRAIT_HAIRLINE = 75.0f;

// A drawn colour portrait, blue-green-red: the drawn face in skin tones (its bright oval becomes the skin
// 225, 192, 168 in red, green, blue, everything darker in proportion) with dark brown hair over the
// forehead above the hairline and around the top of the head, and film grain of the given standard
// deviation, drawn afresh for every channel of every pixel from a seeded generator. clean, when given,
// receives the picture without grain.
inline cv::Mat DrawnPortrait(cv::Size size, cv::Point2f centre, float scale, double grain,
                             cv::Mat* clean = nullptr)
{
    const cv::Mat gray = FacePicture(size, centre, scale);
    cv::Mat picture(size, CV_8UC3);
    const cv::Vec3f skin(168.0f, 192.0f, 225.0f);
    const cv::Vec3b hair(40, 60, 95);
    const float hairline = centre.y - PORTRAIT_HAIRLINE * scale;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const float dx = (x - centre.x) / (98.0f * scale);
            const float dy = (y - (centre.y - 10.0f * scale)) / (125.0f * scale);
            if (y < hairline && dx * dx + dy * dy <= 1.0f) {
                picture.at<cv::Vec3b>(y, x) = hair;
                continue;
            }
            const float share = gray.at<std::uint8_t>(y, x) / 200.0f;
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<std::uint8_t>(skin[0] * share),
                                                    cv::saturate_cast<std::uint8_t>(skin[1] * share),
                                                    cv::saturate_cast<std::uint8_t>(skin[2] * share));
        }
    }
    if (clean)
        picture.copyTo(*clean);
    cv::Mat noise(size, CV_16SC3);
    cv::RNG generator(11);
    generator.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(grain));
    cv::Mat grainy;
    cv::add(picture, noise, grainy, cv::noArray(), CV_8UC3);
    return grainy;
}

inline cv::CascadeClassifier& TrainingCascade()
{
    static cv::CascadeClassifier cascade("/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml");
    return cascade;
}

inline bool DetectForTraining(cv::InputArray image, cv::OutputArray faces, void*)
{
    cv::Mat gray = image.getMat();
    if (gray.channels() > 1)
        cv::cvtColor(gray, gray, cv::COLOR_BGR2GRAY);
    // As the detection effect looks for faces.
    cv::equalizeHist(gray, gray);
    std::vector<cv::Rect> found;
    TrainingCascade().detectMultiScale(gray, found, 1.1, 3, 0, cv::Size(24, 24));
    cv::Mat(found).copyTo(faces);
    return true;
}

// A small landmark model learnt from drawn faces of several places and sizes.
inline void TrainLandmarkModel(const std::string& path)
{
    cv::face::FacemarkLBF::Params parameters;
    parameters.n_landmarks = 68;
    parameters.initShape_n = 2;
    parameters.stages_n = 2;
    parameters.tree_n = 2;
    parameters.tree_depth = 3;
    parameters.feats_m = {40, 40};
    parameters.radius_m = {0.3, 0.2};
    parameters.verbose = false;
    parameters.model_filename = path;
    const cv::Ptr<cv::face::FacemarkLBF> facemark = cv::face::FacemarkLBF::create(parameters);
    facemark->setFaceDetector(DetectForTraining, nullptr);
    cv::RNG random(7);
    for (int i = 0; i < 8; ++i) {
        const float scale = random.uniform(0.7f, 1.2f);
        const cv::Point2f centre(random.uniform(140.0f, 160.0f), random.uniform(140.0f, 160.0f));
        cv::Mat bgr;
        cv::cvtColor(FacePicture(cv::Size(300, 320), centre, scale), bgr, cv::COLOR_GRAY2BGR);
        std::vector<cv::Point2f> landmarks = Landmarks(centre, scale);
        facemark->addTrainingSample(bgr, landmarks);
    }
    facemark->training();
}

}  // namespace Testing
}  // namespace Zelbor
