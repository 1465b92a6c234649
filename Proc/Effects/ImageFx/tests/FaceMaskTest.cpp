#include "FaceTestKit.h"

#include <Testing/RecordingEffects.h>

#include <ImageFx/Effects/DrawFace.h>
#include <ImageFx/Effects/FaceMask.h>

#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawFace.h>
#include <PictureParams/SettingsEffectFaceMask.h>
#include <PictureParams/SettingsEffectSegmentation.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <cstring>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// A skin-coloured face on a grey background, the eyes and the mouth darker.
SP<IDataVideo> FacePhoto()
{
    return MakePacked(PIX_FMT_BGR24, 200, 200, [](std::uint32_t x, std::uint32_t y) {
        const int dx = static_cast<int>(x) - 100;
        const int dy = static_cast<int>(y) - 100;
        if (dx * dx + dy * dy > 55 * 55)
            return std::vector<int>{90, 90, 90};
        return std::vector<int>{120, 160, 210};
    });
}

SettingsEffectFaceMask MaskSettings(const Face& face, int parts, int smooth = 0, const std::string& text = "")
{
    SettingsEffectFaceMask s;
    s.Face = face;
    s.Parts = parts;
    s.Option = smooth;
    s.Text = text;
    return s;
}

struct FaceMaskFixture
{
    bool registered = (RegisterImageFx(), true);
    SP<StandInFactory> standIns{new StandInFactory()};
    SP<RecordingFactory> factory{new RecordingFactory(standIns)};
    Journal& journal = factory->GetJournal();
    DoubleScript& script = *standIns->script;

    SP<IDataVideo> Mask(IOneInputEffectVideo& effect, const SettingsEffectFaceMask& s,
                        const SP<IDataVideo>& photo)
    {
        effect.SetSettings(s);
        SP<IDataVideo> frame = photo;
        effect.Process(frame);
        return frame;
    }
};

// The parts drawn from the landmarks alone: the mask has the photo's size, the photo keeps its pixels and
// no detection runs.
TEST(FaceMaskTest, MarksTheChosenParts)
{
    struct Case
    {
        int parts;
        int eye, lips, inside, nose, corner;
    };
    for (const Case& c :
         {Case{0, 0, 0, 0, 0, 0}, Case{1, 255, 0, 0, 0, 0}, Case{2, 0, 255, 0, 0, 0},
          Case{4, 0, 0, 255, 0, 0}, Case{6, 0, 255, 255, 0, 0}, Case{7, 255, 255, 255, 0, 0}}) {
        SCOPED_TRACE(c.parts);
        FaceMaskFixture f;
        const SP<IOneInputEffectVideo> effect = CreateFaceMask(f.factory, Frames());
        const SP<IDataVideo> photo = FacePhoto();
        const auto before = AllSamples(*photo);
        const SP<IDataVideo> mask = f.Mask(*effect, MaskSettings(SyntheticFace(), c.parts), photo);
        ASSERT_EQ(mask->GetPixelFormat(), PIX_FMT_GRAY8);
        EXPECT_EQ(mask->GetFrameInfo()->width, 200u);
        EXPECT_EQ(mask->GetFrameInfo()->height, 200u);
        EXPECT_EQ(Sample(*mask, 0, 75, 75), c.eye);
        EXPECT_EQ(Sample(*mask, 0, 125, 75), c.eye);
        EXPECT_EQ(Sample(*mask, 0, 100, 120), c.lips);
        EXPECT_EQ(Sample(*mask, 0, 100, 127), c.inside);
        EXPECT_EQ(Sample(*mask, 0, 100, 95), c.nose);
        EXPECT_EQ(Sample(*mask, 0, 0, 0), c.corner);
        if (c.parts == 0) {
            const auto samples = Samples(*mask, 0);
            EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<long>(samples.size()));
        }
        EXPECT_EQ(AllSamples(*photo), before);
        EXPECT_TRUE(f.script.SeenBy(SettingsEffectFaceDetection::CLASS_ID).empty());
    }
}

// The face region: the segmentation gets the photo's box as its frame and the hints as its second input, and
// its answer fills the mask inside the box; the eyes and the mouth stay background.
TEST(FaceMaskTest, SegmentsTheFaceRegionFromTheLandmarkHints)
{
    FaceMaskFixture f;
    std::vector<std::pair<int, int>> formats;
    std::vector<std::vector<std::uint8_t>> hints;
    f.script.two[SettingsEffectSegmentation::CLASS_ID] = [&](SP<IDataVideo>& frame,
                                                             const SP<const IDataVideo>& second) {
        formats.emplace_back(frame->GetPixelFormat(), second->GetPixelFormat());
        ASSERT_EQ(frame->GetFrameInfo()->width, second->GetFrameInfo()->width);
        ASSERT_EQ(frame->GetFrameInfo()->height, second->GetFrameInfo()->height);
        hints.push_back(Samples(*second, 0));
        // Object where the hints say face or probably face.
        SP<IDataVideo> answer = Frames()->CreateDataVideo(PIX_FMT_GRAY8, frame->GetFrameInfo());
        const ConstPlane in = second->GetPlane(0);
        const Plane out = answer->GetPlane(0);
        for (std::uint32_t y = 0; y < out.rows; ++y)
            for (std::uint32_t x = 0; x < out.widthBytes; ++x) {
                const std::uint8_t v = *in.GetOffsetPtr(x, y);
                *out.GetOffsetPtr(x, y) = v == 1 || v == 3 ? 255 : 0;
            }
        frame = answer;
    };
    const SP<IOneInputEffectVideo> effect = CreateFaceMask(f.factory, Frames());
    const SP<IDataVideo> photo = FacePhoto();
    const auto before = AllSamples(*photo);
    const SP<IDataVideo> mask = f.Mask(*effect, MaskSettings(SyntheticFace(), 8), photo);

    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].first, PIX_FMT_BGR24);
    EXPECT_EQ(formats[0].second, PIX_FMT_GRAY8);
    // The hints hold only the labels 0 to 3, all four of them.
    for (int label = 0; label < 4; ++label)
        EXPECT_GT(std::count(hints[0].begin(), hints[0].end(), label), 0) << label;
    EXPECT_EQ(std::count_if(hints[0].begin(), hints[0].end(), [](std::uint8_t v) { return v > 3; }), 0);
    EXPECT_NE(Sample(*mask, 0, 100, 100), 0);
    EXPECT_EQ(Sample(*mask, 0, 75, 75), 0);
    EXPECT_EQ(Sample(*mask, 0, 125, 75), 0);
    EXPECT_EQ(Sample(*mask, 0, 100, 127), 0);
    for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {199, 0}, {0, 199}, {199, 199}})
        EXPECT_EQ(Sample(*mask, 0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), 0);
    EXPECT_EQ(AllSamples(*photo), before);

    // The segmentation is made once, with the face mask's settings.
    const auto made = f.journal.Of(JournalEntry::SetSettings, SettingsEffectSegmentation::CLASS_ID);
    ASSERT_EQ(made.size(), 1u);
    const auto* s = dynamic_cast<const SettingsEffectSegmentation*>(made[0].settings.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Mode, 1);
    EXPECT_EQ(s->Value1, 255);
    EXPECT_EQ(s->Value2, 0);
    EXPECT_EQ(s->Value3, 255);
    EXPECT_EQ(s->MorphologySize, 0);
    EXPECT_FALSE(s->Flag1);
    EXPECT_TRUE(s->Flag2);
}

// With the runtime's own segmentation the face centre is marked, the eyes and the corners are not.
TEST(FaceMaskTest, TheRuntimesSegmentationMarksTheFace)
{
    FaceMaskFixture f;
    const SP<IOneInputEffectVideo> effect = CreateFaceMask(f.factory, Frames());
    const SP<IDataVideo> mask = f.Mask(*effect, MaskSettings(SyntheticFace(), 8), FacePhoto());
    EXPECT_NE(Sample(*mask, 0, 100, 100), 0);
    EXPECT_EQ(Sample(*mask, 0, 75, 75), 0);
    EXPECT_EQ(Sample(*mask, 0, 125, 75), 0);
    EXPECT_EQ(Sample(*mask, 0, 0, 0), 0);
    EXPECT_EQ(Sample(*mask, 0, 199, 199), 0);
}

// Without complete landmarks the first detected face is used and kept; no face is an error; a folder
// outside the downloaded libraries is not handed to the detection.
TEST(FaceMaskTest, DetectsTheFirstFaceWhenTheLandmarksAreMissing)
{
    FaceMaskFixture f;
    const SP<IOneInputEffectVideo> effect = CreateFaceMask(f.factory, Frames());
    f.script.faces = {SyntheticFace(), SyntheticFace(40)};
    Face incomplete = SyntheticFace(40);
    incomplete.mouth.second.clear();
    const SP<IDataVideo> mask = f.Mask(*effect, MaskSettings(incomplete, 1, 0, "/tmp"), FacePhoto());
    EXPECT_EQ(Sample(*mask, 0, 75, 75), 255);
    EXPECT_EQ(Sample(*mask, 0, 165, 75), 0);
    EXPECT_EQ(dynamic_cast<const SettingsEffectFaceMask&>(effect->GetSettingsBase()).Face, SyntheticFace());
    ASSERT_EQ(f.script.detectionParameters.size(), 1u);
    EXPECT_EQ(f.script.detectionParameters[0], "");
    // Later frames reuse the face.
    SP<IDataVideo> again = FacePhoto();
    effect->Process(again);
    EXPECT_EQ(f.script.detectionParameters.size(), 1u);

    f.script.faces.clear();
    const SP<IOneInputEffectVideo> none = CreateFaceMask(f.factory, Frames());
    none->SetSettings(MaskSettings(Face(), 2));
    SP<IDataVideo> frame = FacePhoto();
    try {
        none->Process(frame);
        FAIL() << "no face, no mask";
    } catch (const EffectException& e) {
        EXPECT_EQ(FirstLine(e), "Faces not found!");
    }
    // Before any settings the detection made with the effect runs and finds nothing either.
    const SP<IOneInputEffectVideo> fresh = CreateFaceMask(f.factory, Frames());
    frame = FacePhoto();
    EXPECT_THROW(fresh->Process(frame), EffectException);
}

// The detection parameter takes no part in the settings' equality: a change of it alone is ignored.
TEST(FaceMaskTest, IgnoresAChangeOfTheDetectionParameterAlone)
{
    FaceMaskFixture f;
    const SP<IOneInputEffectVideo> effect = CreateFaceMask(f.factory, Frames());
    effect->SetSettings(MaskSettings(SyntheticFace(), 2, 0, "first"));
    effect->SetSettings(MaskSettings(SyntheticFace(), 2, 0, "second"));
    EXPECT_EQ(dynamic_cast<const SettingsEffectFaceMask&>(effect->GetSettingsBase()).Text, "first");
    effect->SetSettings(MaskSettings(SyntheticFace(), 4, 0, "second"));
    EXPECT_EQ(dynamic_cast<const SettingsEffectFaceMask&>(effect->GetSettingsBase()).Text, "second");
}

// The face region reads point 3 of both eye contours: shorter contours are refused.
TEST(FaceMaskTest, RefusesShortEyeContoursForTheFaceRegion)
{
    FaceMaskFixture f;
    const SP<IOneInputEffectVideo> effect = CreateFaceMask(f.factory, Frames());
    Face face = SyntheticFace();
    face.eyes.second.points.resize(3);
    effect->SetSettings(MaskSettings(face, 8));
    SP<IDataVideo> frame = FacePhoto();
    EXPECT_THROW(effect->Process(frame), EffectException);
    // The other parts do not need it.
    const SP<IDataVideo> mask = f.Mask(*effect, MaskSettings(face, 1), FacePhoto());
    EXPECT_EQ(Sample(*mask, 0, 75, 75), 255);
}

// ---- the face drawing

struct DrawnGroup
{
    std::vector<std::vector<Face::Point>> contours;
    Color color;
    int thickness;
    int option;
};

std::vector<DrawnGroup> DrawnContours(const Journal& journal)
{
    std::vector<DrawnGroup> drawn;
    for (const JournalEntry& e :
         journal.Of(JournalEntry::SetSettings, SettingsEffectDrawContours::CLASS_ID)) {
        const auto* s = dynamic_cast<const SettingsEffectDrawContours*>(e.settings.get());
        drawn.push_back({s->Contours, s->Color, s->Thickness, s->Option});
        EXPECT_EQ(s->Index, -1);
        EXPECT_EQ(s->Value1, 0);
        EXPECT_EQ(s->Value2, 0);
    }
    return drawn;
}

bool SameFaceColour(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Every face in list order, each with its seven groups in the default colours; eye points are drawn only
// when both are set.
TEST(DrawFaceTest, DrawsEveryFaceGroupByGroup)
{
    FaceMaskFixture f;
    const SP<IOneInputEffectVideo> effect = CreateDrawFace(f.factory, Frames());
    Face withPoints = SyntheticFace(20);
    withPoints.eyes.first.point = {75, 75};
    withPoints.eyes.second.point = {125, 75};
    Face oneUnset = SyntheticFace(-20);
    oneUnset.eyes.first.point = {75, 75};
    SettingsEffectDrawFace s({SyntheticFace(), withPoints, oneUnset});
    s.Thickness = 2;
    effect->SetSettings(s);
    const SP<IDataVideo> photo = FacePhoto();
    SP<IDataVideo> frame = photo;
    effect->Process(frame);
    EXPECT_EQ(frame, photo);

    const std::vector<DrawnGroup> drawn = DrawnContours(f.journal);
    ASSERT_EQ(drawn.size(), 7u + 8u + 7u);
    const SettingsEffectDrawFace defaults(std::vector<Face>{});
    std::size_t i = 0;
    for (const Face& face : s.Faces) {
        const bool points = face.eyes.first.point.x >= 0 && face.eyes.second.point.x >= 0;
        std::vector<std::pair<std::vector<Face::Points>, Color>> expected = {
            {{face.outline.points}, defaults.Color1},
            {{face.eyebrows.first, face.eyebrows.second}, defaults.Color2},
            {{face.nose.first, face.nose.second}, defaults.Color3},
            {{face.eyes.first.points, face.eyes.second.points}, defaults.Color4}};
        if (points)
            expected.push_back({{{face.eyes.first.point}, {face.eyes.second.point}}, defaults.Color4});
        expected.push_back({{face.mouth.first}, defaults.Color5});
        expected.push_back({{face.mouth.second}, defaults.Color6});
        const Face::Rectangle& box = face.GetFullFramePoints();
        expected.push_back(
            {{{box.first, {box.second.x, box.first.y}, box.second, {box.first.x, box.second.y}}},
             defaults.Color7});
        for (const auto& [contours, color] : expected) {
            SCOPED_TRACE(i);
            EXPECT_EQ(drawn[i].contours, contours);
            EXPECT_TRUE(SameFaceColour(drawn[i].color, color));
            EXPECT_EQ(drawn[i].thickness, 2);
            EXPECT_EQ(drawn[i].option, 1);
            ++i;
        }
    }
    // The outlines landed in the photo in colour 1 (blue, stored B, G, R).
    EXPECT_EQ(PixelAt(*photo, 100, 150), (std::vector<int>{255, 0, 0}));
}

// Without faces the drawing detects them (and keeps them); none, or no settings yet, is an error.
TEST(DrawFaceTest, DetectsFacesOrFails)
{
    FaceMaskFixture f;
    const SP<IOneInputEffectVideo> effect = CreateDrawFace(f.factory, Frames());
    SP<IDataVideo> frame = FacePhoto();
    try {
        effect->Process(frame);
        FAIL() << "nothing to draw";
    } catch (const EffectException& e) {
        EXPECT_EQ(FirstLine(e), "Faces not found!");
    }

    effect->SetSettings(SettingsEffectDrawFace(std::string()));
    EXPECT_THROW(effect->Process(frame), EffectException);

    f.script.faces = {SyntheticFace(), SyntheticFace(30)};
    const SP<IOneInputEffectVideo> detecting = CreateDrawFace(f.factory, Frames());
    detecting->SetSettings(SettingsEffectDrawFace(std::string()));
    frame = FacePhoto();
    detecting->Process(frame);
    EXPECT_EQ(DrawnContours(f.journal).size(), 14u);
    EXPECT_EQ(dynamic_cast<const SettingsEffectDrawFace&>(detecting->GetSettingsBase()).Faces,
              f.script.faces);
    const std::size_t runs = f.script.detectionParameters.size();
    detecting->Process(frame);
    EXPECT_EQ(f.script.detectionParameters.size(), runs);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
