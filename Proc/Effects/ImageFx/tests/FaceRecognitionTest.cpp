#include "FaceTestKit.h"

#include <ImageFx/Effects/FaceRecognition.h>

#include <PictureParams/SettingsEffectFaceRecognition.h>
#include <PictureParams/SettingsEffectFaceRecognitionTrainer.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

struct RecognitionFixture
{
    bool registered = (RegisterImageFx(), true);
    SP<StandInFactory> factory{new StandInFactory()};
    DoubleScript& script = *factory->script;
    SP<IOneInputEffectVideo> effect = CreateFaceRecognition(factory, Frames());

    // Runs the effect with the rectangle and the parameter, the result list first set to stale values.
    std::vector<float> Describe(const Face::Rectangle& rectangle, const std::string& parameter,
                                const SP<IDataVideo>& photo)
    {
        SettingsEffectFaceRecognition s(rectangle, parameter);
        s.Result = {-1.0f, -2.0f};
        effect->SetSettings(s);
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
        EXPECT_EQ(frame, photo);
        return dynamic_cast<const SettingsEffectFaceRecognition&>(effect->GetSettingsBase()).Result;
    }
};

SP<IDataVideo> RecognitionPhoto()
{
    return MakePacked(PIX_FMT_BGRA, 120, 90, [](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{static_cast<int>(x), static_cast<int>(y), 50, 255};
    });
}

// Without a parameter or with the rectangle (0, 0), (0, 0) nothing runs: the frame and the result stay.
TEST(FaceRecognitionTest, EmptySettingsDescribeNothing)
{
    struct Case
    {
        Face::Rectangle rectangle;
        std::string parameter;
    };
    for (const Case& c : {Case{{{10, 10}, {60, 50}}, ""}, Case{{{0, 0}, {0, 0}}, "faces"}}) {
        RecognitionFixture f;
        f.script.faces = {SyntheticFace()};
        const SP<IDataVideo> photo = RecognitionPhoto();
        const auto before = AllSamples(*photo);
        EXPECT_EQ(f.Describe(c.rectangle, c.parameter, photo), (std::vector<float>{-1.0f, -2.0f}));
        EXPECT_EQ(AllSamples(*photo), before);
        EXPECT_EQ(ProcessedCount(*f.effect), 0u);
        EXPECT_TRUE(f.script.seen.empty());
    }
}

// The detection and the trainer see the frame in RGB narrowed to the rectangle, clipped to the frame; only
// the first face found is described; no face, or a rectangle outside the frame, gives an empty result.
TEST(FaceRecognitionTest, DescribesTheFirstFaceInTheRectangle)
{
    struct Case
    {
        Face::Rectangle rectangle;
        int faces;
        std::uint32_t width, height;  // of the frame the detection sees; 0: none
        std::vector<float> result;
    };
    const Face first = SyntheticFace();
    const float fx = static_cast<float>(first.outline.points[0].x);
    const float fy = static_cast<float>(first.outline.points[0].y);
    for (const Case& c :
         {Case{{{10, 20}, {70, 60}}, 2, 60, 40, {fx, fy, 60, 40}},
          Case{{{10, 20}, {70, 60}}, 1, 60, 40, {fx, fy, 60, 40}}, Case{{{10, 20}, {70, 60}}, 0, 60, 40, {}},
          Case{{{-10, -5}, {200, 50}}, 1, 120, 50, {fx, fy, 120, 50}},
          Case{{{130, 10}, {150, 50}}, 1, 0, 0, {}}}) {
        SCOPED_TRACE(std::to_string(c.rectangle.first.x) + " " + std::to_string(c.faces));
        RecognitionFixture f;
        f.script.faces.assign(static_cast<std::size_t>(c.faces), first);
        if (c.faces > 1)
            f.script.faces[1] = SyntheticFace(30);
        EXPECT_EQ(f.Describe(c.rectangle, "faces", RecognitionPhoto()), c.result);
        const auto detected = f.script.SeenBy(SettingsEffectFaceDetection::CLASS_ID);
        if (c.width == 0) {
            EXPECT_TRUE(detected.empty());
            continue;
        }
        ASSERT_EQ(detected.size(), 1u);
        EXPECT_EQ(detected[0].width, c.width);
        EXPECT_EQ(detected[0].height, c.height);
        EXPECT_EQ(detected[0].format, PIX_FMT_RGB24);
        const auto trained = f.script.SeenBy(SettingsEffectFaceRecognitionTrainer::CLASS_ID);
        EXPECT_EQ(trained.size(), c.faces > 0 ? 1u : 0u);
    }
}

// The detection looks only in the downloaded libraries: another saved folder gives way to the detection's
// own choice; the trainer gets the parameter as it was.
TEST(FaceRecognitionTest, HandsTheDetectionNoFolderOutsideTheLibraries)
{
    RecognitionFixture f;
    f.script.faces = {SyntheticFace()};
    f.Describe({{0, 0}, {100, 80}}, "/tmp", RecognitionPhoto());
    EXPECT_EQ(f.script.detectionParameters, std::vector<std::string>{""});
    EXPECT_EQ(f.script.trainerParameters, std::vector<std::string>{"/tmp"});
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
