// The face detection and the face recognition trainer, created through the runtime's registry and
// effect factory as the face effects create them. The faces are drawn by the tests (shaded enough for
// the frontal-face cascade) and the landmark model is trained on such drawings at the start of the
// suite, inside a downloaded-libraries folder of a temporary application data folder.

#include <RuntimeFxOps/Registrator.h>

#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectFaceRecognitionTrainer.h>

#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <Testing/DrawnFaces.h>
#include <Testing/TemporaryAppData.h>

#include <gtest/gtest.h>

#include <opencv2/face.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace {

using namespace Zelbor::Proc;
using Zelbor::Testing::FacePicture;
using Zelbor::Testing::Landmarks;
using Zelbor::Testing::TrainLandmarkModel;

// Checks that drawn faces are found with their landmarks and described repeatably, and that
// folders or models which can't be used yield an exception or no face. The fixture makes one data
// folder with a trained model per suite and a fresh effect factory per test. A test draws a grey
// picture, turns it into a frame and passes it to a detection effect, then reads the faces back
// from that effect's settings. The descriptor test hands such a face on to the trainer effect,
// which returns its result the same way.
const char* const ORGANIZATION = "ZelborFaceTests";
const char* const APPLICATION = "FaceEffects";
const char* const MODEL_NAME = "FaceDetectionDLib.dat";

// The frame of a grey picture in a pixel format; colour formats get the grey in every component.
SP<IDataVideo> MakeFrame(const cv::Mat& gray, int format)
{
    // One factory serves every call, since it is created on the first and kept.
    static const SP<FactoryDataVideo> frames(new FactoryDataVideo);
    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(gray.cols);
    info.height = static_cast<std::uint32_t>(gray.rows);
    SP<IDataVideo> frame = frames->CreateDataVideo(format, &info);
    const PixFmtDescription& description = *PixFmtDescription::Find(format);
    for (int p = 0; p < description.planes; ++p) {
        const Plane plane = frame->GetPlane(p);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, y);
            // Chroma planes get the neutral 128, so a YUV frame shows the same grey as the others
            // and the luma plane alone carries the face.
            if (description.IsChromaPlane(p)) {
                std::fill(row, row + plane.widthBytes, 128);
                continue;
            }
            const int bytes = description.bytesPerPixel[p];
            // Steps pixel by pixel and repeats the grey value over all its bytes, a fourth channel
            // included. With three bytes per pixel, x = 2 fills bytes 6 to 8. The plane must be as
            // wide in pixels as the picture, because x also indexes the grey row.
            for (std::uint32_t x = 0; x * bytes < plane.widthBytes; ++x)
                std::fill(row + x * bytes, row + (x + 1) * bytes,
                          gray.at<std::uint8_t>(static_cast<int>(y), static_cast<int>(x)));
        }
    }
    return frame;
}

// Joins the used bytes of every plane, row by row, up to the first empty plane. Taking widthBytes
// from each row start keeps any padding between rows out of the comparison.
std::vector<std::uint8_t> PixelsOf(const IDataVideo& frame)
{
    std::vector<std::uint8_t> pixels;
    for (int p = 0; p < IDataVideo::MAX_PLANES; ++p) {
        const ConstPlane plane = frame.GetPlane(p);
        if (plane.IsEmpty())
            break;
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            pixels.insert(pixels.end(), plane.GetOffsetPtr(0, y),
                          plane.GetOffsetPtr(0, y) + plane.widthBytes);
    }
    return pixels;
}

// Averages the distances between points of equal index, so both lists need the same order and the
// expected one at least as many entries. An empty list of found points gives 0 / 0, which is not a
// number and fails a less-than check.
double MeanDistance(const Face::Points& found, const std::vector<cv::Point2f>& expected)
{
    double sum = 0;
    for (std::size_t i = 0; i < found.size(); ++i)
        sum += std::hypot(found[i].x - expected[i].x, found[i].y - expected[i].y);
    return sum / static_cast<double>(found.size());
}

class FaceEffectsTest : public ::testing::Test
{
protected:
    // GoogleTest runs this once for each suite built on the fixture, so the parameterised suite
    // below makes its own folder and trains its own model. The folder has to exist before the
    // training writes the model into it.
    static void SetUpTestSuite()
    {
        s_appData.reset(new Testing::TemporaryAppData(ORGANIZATION, APPLICATION));
        s_libraries = s_appData->MakeLibrariesFolder("7");
        TrainLandmarkModel(s_libraries + "/" + MODEL_NAME);
    }

    static void TearDownTestSuite() { s_appData.reset(); }

    void SetUp() override
    {
        SP<EffectRegistry> registry(new EffectRegistry);
        // The temporary registrar lives until the end of this statement, long enough for the call
        // that receives its raw pointer.
        Registrator(registry->CreateRegistrar(EffectRegistry::RUNTIME_OPERATIONS_PLUGIN).get());
        m_effects.reset(new EffectFactory(registry, SP<const IFactoryDataVideo>(new FactoryDataVideo)));
    }

    // Detection with the models folder, as the face effects run it; the faces it reports.
    std::vector<Face> Detect(const std::string& folder, SP<IDataVideo> frame) const
    {
        const SP<IOneInputEffectVideo> detection = m_effects->CreateOneInputEffect(
            SettingsEffectFaceDetection::CLASS_ID, ImplNames::DEFAULT, SP<IRefCountable>());
        detection->SetSettings(SettingsEffectFaceDetection(folder));
        // Process may be able to swap the frame it is handed, so the original pointer is kept to
        // show that detection leaves the same frame in place.
        const SP<IDataVideo> given = frame;
        detection->Process(frame);
        EXPECT_EQ(frame, given);
        // The effect reports through its own settings object. The faces are returned by value, so
        // they outlive the effect, which goes when this method ends.
        return dynamic_cast<const SettingsEffectFaceDetection&>(detection->GetSettingsBase()).Faces;
    }

    // Runs a new trainer for each call, so two equal results can't come from state kept in one
    // effect.
    std::vector<float> Describe(const Face& face, SP<IDataVideo> frame) const
    {
        const SP<IOneInputEffectVideo> trainer = m_effects->CreateOneInputEffect(
            SettingsEffectFaceRecognitionTrainer::CLASS_ID, ImplNames::DEFAULT, SP<IRefCountable>());
        trainer->SetSettings(SettingsEffectFaceRecognitionTrainer(face, "label"));
        trainer->Process(frame);
        return dynamic_cast<const SettingsEffectFaceRecognitionTrainer&>(trainer->GetSettingsBase()).Result;
    }

    // Makes a folder below the libraries without a model in it; the caller adds a file if the case
    // needs one.
    static std::string Subfolder(const std::string& name)
    {
        const std::string folder = s_libraries + "/" + name;
        EXPECT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        return folder;
    }

    static std::unique_ptr<Testing::TemporaryAppData> s_appData;
    static std::string s_libraries;

    SP<EffectFactory> m_effects;
};

std::unique_ptr<Testing::TemporaryAppData> FaceEffectsTest::s_appData;
std::string FaceEffectsTest::s_libraries;

// Position and scale feed both the drawing and the expected landmarks, so changing them moves both
// together. The first eye, for instance, is expected at x = 165 - 35 * 0.95 = 131.75.
const cv::Size PICTURE_SIZE(340, 330);
const cv::Point2f CENTRE(165, 160);
constexpr float SCALE = 0.95f;

class FaceDetectionFormatTest : public FaceEffectsTest, public ::testing::WithParamInterface<int>
{
};

// The default models folder is the downloaded libraries; the face comes with every landmark.
TEST_P(FaceDetectionFormatTest, FindsTheFaceWithAllItsLandmarks)
{
    const SP<IDataVideo> frame = MakeFrame(FacePicture(PICTURE_SIZE, CENTRE, SCALE), GetParam());
    // A copy of the bytes, because the frame itself is what detection works on.
    const std::vector<std::uint8_t> before = PixelsOf(*frame);
    const std::vector<Face> faces = Detect(std::string(), frame);
    EXPECT_EQ(PixelsOf(*frame), before);
    ASSERT_EQ(faces.size(), 1u);
    const Face& face = faces.front();
    EXPECT_EQ(face.outline.points.size(), 17u);
    EXPECT_EQ(face.eyebrows.first.size(), 5u);
    EXPECT_EQ(face.eyebrows.second.size(), 5u);
    EXPECT_EQ(face.nose.first.size(), 4u);
    EXPECT_EQ(face.nose.second.size(), 5u);
    EXPECT_EQ(face.eyes.first.points.size(), 6u);
    EXPECT_EQ(face.eyes.second.points.size(), 6u);
    EXPECT_EQ(face.mouth.first.size(), 12u);
    EXPECT_EQ(face.mouth.second.size(), 8u);
    const Face::Points points = face.GetAllPoints();
    // The groups above add up to 68 points (17 + 5 + 5 + 4 + 5 + 6 + 6 + 12 + 8), and the full
    // list has two more. Only the first 68 are compared with the drawn landmarks; the assertion
    // stops the test before a shorter list could be sliced past its end.
    ASSERT_EQ(points.size(), 70u);
    EXPECT_LT(MeanDistance(Face::Points(points.begin(), points.begin() + 68), Landmarks(CENTRE, SCALE)), 3.0);
    // The first eye is the one on the left of the picture; its point is the contour's centre.
    EXPECT_NEAR(face.eyes.first.point.x, CENTRE.x - 35 * SCALE, 3);
    EXPECT_NEAR(face.eyes.second.point.x, CENTRE.x + 35 * SCALE, 3);
    EXPECT_NEAR(face.eyes.first.point.y, CENTRE.y - 22 * SCALE, 3);
    // The corners run from top left to bottom right, and the box must enclose both eye centres and
    // reach below the mouth's first point.
    const Face::Rectangle& box = face.rectangle;
    EXPECT_LT(box.first.x, face.eyes.first.point.x);
    EXPECT_GT(box.second.x, face.eyes.second.point.x);
    EXPECT_LT(box.first.y, face.eyes.first.point.y);
    EXPECT_GT(box.second.y, face.mouth.first.front().y);
}

INSTANTIATE_TEST_SUITE_P(PixelFormats, FaceDetectionFormatTest,
                         ::testing::Values(PIX_FMT_GRAY8, PIX_FMT_BGR24, PIX_FMT_RGB24, PIX_FMT_BGRA,
                                           PIX_FMT_YUV420P),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names each case after its pixel format instead of its index.
                             // GoogleTest accepts only letters, digits and underscores here.
                             return std::string(PixFmtDescription::Find(info.param)->name);
                         });

TEST_F(FaceEffectsTest, NoFaceInAPictureWithoutOne)
{
    EXPECT_TRUE(
        Detect(std::string(), MakeFrame(cv::Mat(PICTURE_SIZE, CV_8UC1, cv::Scalar(120)), PIX_FMT_BGR24))
            .empty());
}

// Without a usable landmark model the detection reports no face rather than faces without points.
TEST_F(FaceEffectsTest, WithoutAUsableLandmarkModelNoFaceIsReported)
{
    // The same drawing is found in the format test, so an empty result here comes from the model
    // and not from the picture.
    const SP<IDataVideo> frame = MakeFrame(FacePicture(PICTURE_SIZE, CENTRE, SCALE), PIX_FMT_BGR24);
    EXPECT_TRUE(Detect(Subfolder("none"), frame).empty());

    const std::string broken = Subfolder("broken");
    QFile garbage(QString::fromStdString(broken + "/" + MODEL_NAME));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x5a'));
    // Closing writes out the buffered bytes before detection opens the file.
    garbage.close();
    EXPECT_TRUE(Detect(broken, frame).empty());

    const std::string truncated = Subfolder("truncated");
    QFile model(QString::fromStdString(s_libraries + "/" + MODEL_NAME));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    QFile half(QString::fromStdString(truncated + "/" + MODEL_NAME));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    // The first half of a real model starts out valid and then breaks off, unlike the garbage
    // above, which is wrong from its first byte.
    half.write(model.read(model.size() / 2));
    half.close();
    EXPECT_TRUE(Detect(truncated, frame).empty());

    // An application whose data folder has no libraries at all.
    QCoreApplication::setApplicationName("FaceEffectsWithoutLibraries");
    EXPECT_TRUE(Detect(std::string(), frame).empty());
    // The name goes back because the data folder made for the suite belongs to it. The check
    // before it is an EXPECT, so a failure there still reaches this line.
    QCoreApplication::setApplicationName(APPLICATION);
}

TEST_F(FaceEffectsTest, ModelsFolderOutsideTheLibrariesIsRefused)
{
    const SP<IDataVideo> frame = MakeFrame(FacePicture(PICTURE_SIZE, CENTRE, SCALE), PIX_FMT_BGR24);
    // A folder inside the libraries is accepted even without a model: it gives no faces, where the
    // folders below must throw.
    EXPECT_EQ(Detect(Subfolder("inside"), frame).size(), 0u);

    QTemporaryDir outside;
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(s_libraries + "/" + MODEL_NAME), outside.filePath(MODEL_NAME)));
    // The link's own path lies inside the libraries but its target doesn't, so a comparison of the
    // path text alone would let it through.
    ASSERT_TRUE(QFile::link(outside.path(), QString::fromStdString(s_libraries + "/linked")));
    // An outside folder that holds a working model, a link to it, a climb through parent folders,
    // and a folder that doesn't exist.
    for (const std::string& folder : {outside.path().toStdString(), s_libraries + "/linked",
                                      s_libraries + "/../../../..", s_libraries + "/missing"}) {
        SCOPED_TRACE(folder);
        EXPECT_THROW(Detect(folder, frame), EffectException);
    }
    // A model file that links out of the folder is not read either.
    const std::string linkedModel = Subfolder("linkedModel");
    ASSERT_TRUE(
        QFile::link(outside.filePath(MODEL_NAME), QString::fromStdString(linkedModel + "/" + MODEL_NAME)));
    // Here the folder is acceptable and only the file leads outside, so the outcome is no face
    // rather than an exception.
    EXPECT_TRUE(Detect(linkedModel, frame).empty());
}

TEST_F(FaceEffectsTest, DescriptorFollowsTheFace)
{
    const SP<IDataVideo> frame = MakeFrame(FacePicture(PICTURE_SIZE, CENTRE, SCALE), PIX_FMT_RGB24);
    const std::vector<Face> faces = Detect(std::string(), frame);
    ASSERT_EQ(faces.size(), 1u);
    const std::vector<float> descriptor = Describe(faces.front(), frame);
    // That is 16384 values.
    ASSERT_EQ(descriptor.size(), 8u * 8u * 256u);
    EXPECT_EQ(Describe(faces.front(), frame), descriptor);

    // The same face moved by whole pixels, with its landmarks moved alike.
    const int dx = 14;
    const int dy = 9;
    const SP<IDataVideo> moved =
        MakeFrame(FacePicture(PICTURE_SIZE, CENTRE + cv::Point2f(dx, dy), SCALE), PIX_FMT_RGB24);
    Face shifted = faces.front();
    // Only the two eye centres are moved; the outline, the box and the other points keep their old
    // places. The equality below therefore also shows that the descriptor doesn't depend on those.
    for (Face::Eye* eye : {&shifted.eyes.first, &shifted.eyes.second}) {
        eye->point.x += dx;
        eye->point.y += dy;
    }
    // Exact equality is possible because the shift is a whole number of pixels: the eyes keep
    // their position within a pixel.
    EXPECT_EQ(Describe(shifted, moved), descriptor);

    // Another face at the same place.
    const SP<IDataVideo> other = MakeFrame(FacePicture(PICTURE_SIZE, CENTRE, SCALE, 18), PIX_FMT_RGB24);
    // The landmarks are unchanged and only the pixels differ, so the descriptor must come from the
    // picture and not just from the points.
    EXPECT_NE(Describe(faces.front(), other), descriptor);

    // A default-constructed face has had no landmarks filled in, and the trainer must refuse it
    // instead of returning a descriptor.
    EXPECT_THROW(Describe(Face(), frame), EffectException);
}

}  // namespace
}  // namespace RuntimeFx
}  // namespace Zelbor
