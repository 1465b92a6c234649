/*
 * Describes the face, mask, neural and input/output settings classes as tables of cases and runs
 * one shared set of contract tests over them. A case holds the expected identifier, optionally a
 * function that builds the object, edits that matter to comparison, edits to fields that
 * comparison leaves out, and checks on the initial values. AllCases joins the four tables for the
 * test macro. The separate tests after it cover what a table cannot express, such as tolerances,
 * copying, path building and comparison between related classes.
 */
#include <PictureParams/BaseSettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/Face.h>
#include <PictureParams/RawDecoderParameters.h>
#include <PictureParams/SettingsEffectAutoGlareRemove.h>
#include <PictureParams/SettingsEffectDeepAdjuster.h>
#include <PictureParams/SettingsEffectDeepAligner.h>
#include <PictureParams/SettingsEffectDeepColorizer.h>
#include <PictureParams/SettingsEffectDeepDenoiser.h>
#include <PictureParams/SettingsEffectDeepEnhancer.h>
#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>
#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>
#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/SettingsEffectDeepRestorer.h>
#include <PictureParams/SettingsEffectDeepRestorerEx.h>
#include <PictureParams/SettingsEffectDeepSuperResolutor.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawFace.h>
#include <PictureParams/SettingsEffectDrawShape.h>
#include <PictureParams/SettingsEffectDreamscope.h>
#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectFaceMask.h>
#include <PictureParams/SettingsEffectFaceRecognition.h>
#include <PictureParams/SettingsEffectFaceRecognitionTrainer.h>
#include <PictureParams/SettingsEffectFaceThinning.h>
#include <PictureParams/SettingsEffectFindContours.h>
#include <PictureParams/SettingsEffectFloodFill.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectMatting.h>
#include <PictureParams/SettingsEffectRawDecoder.h>
#include <PictureParams/SettingsEffectRemoveBackground.h>
#include <PictureParams/SettingsEffectSegmentation.h>
#include <PictureParams/SettingsEffectVideoIO.h>

#include <Testing/SettingsContract.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Testing::Case;
using Testing::SettingsCase;
using Point = Geometry::Point<int>;

// The shift moves just the first outline point, so SomeFace(0) and SomeFace(3) differ in one
// coordinate, x 10 against 13. The second eye stays untouched with its point at (-1, -1), which
// the eye case below relies on.
Face SomeFace(int shift = 0)
{
    Face face;
    face.outline.points = {{10 + shift, 10}, {20, 30}, {30, 10}};
    face.eyes.first = Face::Eye({{12, 12}, {14, 12}}, {13, 12});
    face.mouth.first = {{18, 25}, {22, 25}};
    face.rectangle = {{8, 5}, {32, 32}};
    return face;
}

const Color OPAQUE_BLACK(0, 0, 0, 255);

// Where a lambda follows the identifier, the object under test comes from it, so the Defaults
// check expects the constructor arguments back as well as the initial values of the fields that
// were not passed.
std::vector<SettingsCase> FaceCases()
{
    return {
        Case<SettingsEffectAutoGlareRemove>("EFFECT_AUTO_GLARE_REMOVE")
            .Change([](auto& s) { s.Face = SomeFace(); })
            .Ignored([](auto& s) {
                // Face equality skips the rectangle, and a settings class that compares its Face
                // inherits that: moving the rectangle alone does not make the settings differ.
                s.Face.rectangle = {{1, 1}, {2, 2}};
            })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Face, Face()); }),
        Case<SettingsEffectDrawFace>("EFFECT_DRAW_FACE",
                                     [] { return SettingsEffectDrawFace(std::vector<Face>{SomeFace()}); })
            .NotComparable()
            .Change([](auto& s) { s.Color7 = Color(1, 2, 3, 4); })
            .Defaults([](const auto& s) {
                // The object was built from a list of faces, so the text parameter stays empty;
                // the two constructors fill different fields.
                EXPECT_TRUE(s.Parameter.empty());
                EXPECT_EQ(s.Thickness, 1);
                // The seven colours count upwards in binary over the first three channels: number
                // 1 is 001, giving (0, 0, 255), number 5 is 101, giving (255, 0, 255), and number
                // 7 is 111. Black would be number 0 and is not among them.
                EXPECT_EQ(s.Color1, Color(0, 0, 255, 255));
                EXPECT_EQ(s.Color2, Color(0, 255, 0, 255));
                EXPECT_EQ(s.Color3, Color(0, 255, 255, 255));
                EXPECT_EQ(s.Color4, Color(255, 0, 0, 255));
                EXPECT_EQ(s.Color5, Color(255, 0, 255, 255));
                EXPECT_EQ(s.Color6, Color(255, 255, 0, 255));
                EXPECT_EQ(s.Color7, Color(255, 255, 255, 255));
            }),
        Case<SettingsEffectEyeExtending>("EFFECT_EYE_EXTENDING",
                                         [] { return SettingsEffectEyeExtending(SomeFace().eyes); })
            .Change([](auto& s) {
                // The second eye point starts at (-1, -1), so this edit shows that comparison
                // reaches the last part of the eye pair.
                s.Eyes.second.point = {1, 1};
            })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Eyes.first.points, SomeFace().eyes.first.points);
                EXPECT_EQ(s.Eyes.first.point, Point(13, 12));
                EXPECT_EQ(s.Eyes.second.point, Point(-1, -1));
                EXPECT_EQ(s.Amount, 0.0);
            }),
        Case<SettingsEffectFaceThinning>("EFFECT_FACE_THINNING",
                                         [] { return SettingsEffectFaceThinning(SomeFace().outline); })
            .Change([](auto& s) { s.Amount = 0.5; })
            .Defaults([](const auto& s) {
                // The constructor takes a Face::Outline but the field holds the bare point list,
                // hence the comparison with its points member.
                EXPECT_EQ(s.Outline, SomeFace().outline.points);
                EXPECT_EQ(s.Amount, 0.0);
            }),
        Case<SettingsEffectFaceDetection>("EFFECT_FACE_DETECTION",
                                          [] { return SettingsEffectFaceDetection("/models"); })
            .Change([](auto& s) { s.Parameter = "/other"; })
            .Ignored([](auto& s) { s.Faces.push_back(SomeFace()); })
            .Defaults([](const auto& s) { EXPECT_TRUE(s.Faces.empty()); }),
        Case<SettingsEffectFaceMask>("EFFECT_FACE_MASK")
            .Change([](auto& s) { s.Option = 1; })
            .Ignored([](auto& s) { s.Text = "/models"; })
            .Defaults([](const auto& s) {
                // This checks the points and eye points only, because Face equality does not look
                // at the rectangle.
                EXPECT_EQ(s.Face, Face());
                EXPECT_EQ(s.Parts, 0);
                EXPECT_EQ(s.Option, 0);
                EXPECT_TRUE(s.Text.empty());
            }),
        Case<SettingsEffectFaceRecognition>(
            "EFFECT_FACE_RECOGNITION",
            [] {
                // The inner braces form the two corners of a Face::Rectangle. The edit below moves
                // only the second corner's y from 4 to 5, the last of the four coordinates to be
                // compared.
                return SettingsEffectFaceRecognition({{1, 2}, {3, 4}}, "label");
            })
            .Change([](auto& s) { s.Rectangle.second.y = 5; })
            .Ignored([](auto& s) { s.Result = {0.5f}; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Parameter, "label");
                EXPECT_EQ(s.Rectangle, Face::Rectangle({1, 2}, {3, 4}));
                EXPECT_TRUE(s.Result.empty());
            }),
        Case<SettingsEffectFaceRecognitionTrainer>(
            "EFFECT_FACE_RECOGNITION_TRAINER",
            [] { return SettingsEffectFaceRecognitionTrainer(SomeFace(), "label"); })
            .Change([](auto& s) { s.Face = SomeFace(1); })
            .Ignored([](auto& s) {
                // Result is not part of the comparison, so an object that has been filled in still
                // equals a fresh one built from the same face and label.
                s.Result = {1.0f, 2.0f};
            })
            .Defaults([](const auto& s) { EXPECT_TRUE(s.Result.empty()); }),
        Case<SettingsEffectDrawShape>("EFFECT_DRAW_SHAPE").Change([](auto& s) { s.EndAngle = 390.0; }),
    };
}

// These classes hold plain values, so most cases start from a default object; only the two contour
// classes are built with arguments.
std::vector<SettingsCase> MaskCases()
{
    return {
        Case<SettingsEffectSegmentation>("EFFECT_SEGMENTATION")
            .Change([](auto& s) { s.Parameter = "x"; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Mode, 2);
                EXPECT_EQ(s.Value1, 255);
                EXPECT_EQ(s.Value2, 0);
                EXPECT_EQ(s.Value3, 255);
                EXPECT_EQ(s.MorphologySize, 0);
                EXPECT_FALSE(s.Flag1);
                EXPECT_TRUE(s.Flag2);
                EXPECT_TRUE(s.Parameter.empty());
            }),
        Case<SettingsEffectMatting>("EFFECT_MATTING"),
        Case<SettingsEffectRemoveBackground>("EFFECT_REMOVE_BACKGROUND")
            .Change([](auto& s) { s.ScaleY = 1.1; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Value1 + s.Value2 + s.Value3, 0);
                EXPECT_EQ(s.PositionX, 0.5);
                EXPECT_EQ(s.PositionY, 0.5);
                EXPECT_EQ(s.ScaleX, 1.0);
                EXPECT_EQ(s.ScaleY, 1.0);
            }),
        Case<SettingsEffectEdgeRemove>("EFFECT_EDGE_REMOVE")
            .Change([](auto& s) { s.Params[7] = 1; })
            .Defaults([](const auto& s) {
                // The empty braces make eight zeros. The edit above touches index 7, the last one,
                // so a comparison that stopped early would be caught.
                EXPECT_EQ(s.Params, (std::array<int, 8>{}));
                EXPECT_EQ(s.Low, 0);
                EXPECT_EQ(s.High, 255);
            }),
        Case<SettingsEffectInpaint>("EFFECT_INPAINT")
            .Change([](auto& s) { s.Mode = 1; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Value, 0.0);
                EXPECT_EQ(s.Mode, 11);
            }),
        Case<SettingsEffectFindContours>(
            "EFFECT_FIND_CONTOURS",
            [] {
                return SettingsEffectFindContours({0, 255, 255}, SettingsEffectFindContours::APPROX_NONE);
            })
            .Change([](auto& s) { s.Mask[0] = 1; })
            .Ignored([](auto& s) {
                // Contours and Hierarchy are left out of equality: two objects with the same mask
                // and approximation are equal even when only one of them has been filled.
                s.Contours = {{{1, 1}, {2, 2}}};
                s.Hierarchy = {{-1, -1, -1, -1}};
            })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Approx, SettingsEffectFindContours::APPROX_NONE);
                EXPECT_EQ(s.Flag, 0);
                EXPECT_TRUE(s.Contours.empty());
                EXPECT_TRUE(s.Hierarchy.empty());
            }),
        Case<SettingsEffectDrawContours>(
            "EFFECT_DRAW_CONTOURS",
            [] {
                return SettingsEffectDrawContours(std::vector<Point>{{1, 2}, {3, 4}}, OPAQUE_BLACK);
            })
            .Change([](auto& s) { s.Contours[0][1].x = 0; })
            .Defaults([](const auto& s) {
                // The constructor got a single contour, a flat list of two points, and wraps it as
                // the only entry of a list of contours. That is why the edit above addresses the
                // second point as Contours[0][1].
                EXPECT_EQ(s.Contours, (std::vector<std::vector<Point>>{{{1, 2}, {3, 4}}}));
                EXPECT_EQ(s.Index, -1);
                EXPECT_EQ(s.Thickness, -1);
                EXPECT_EQ(s.Option, 2);
                EXPECT_EQ(s.Value1, 0);
                EXPECT_EQ(s.Value2, 0);
            }),
        Case<SettingsEffectFloodFill>("EFFECT_FLOOD_FILL")
            .Change([](auto& s) { s.Flag = true; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Color, OPAQUE_BLACK);
                EXPECT_EQ(s.SeedX, -1);
                EXPECT_EQ(s.SeedY, -1);
                EXPECT_EQ(s.LowDifference, 0);
                EXPECT_EQ(s.HighDifference, 0);
                EXPECT_EQ(s.Connectivity, 4);
                EXPECT_FALSE(s.Flag);
            }),
    };
}

// The processor defaults 3, 3072, 3072.
template <class T>
void ExpectProcessorDefaults(const T& s)
{
    // Being a template, this works for any class with these three fields and needs no common base;
    // the cases below use it for the processor, denoiser, enhancer and luma upscaler.
    EXPECT_EQ(s.channels, 3);
    EXPECT_EQ(s.maxWidth, 3072);
    EXPECT_EQ(s.maxHeight, 3072);
}

// For most of these classes the model path is what decides equality, while overlaps, crops and the
// processors' size limits are listed as ignored. The fragmentor and the predictor also react to
// edits of other fields: modelFlag for the first, height for the second.
std::vector<SettingsCase> NeuralCases()
{
    return {
        Case<BaseSettingsEffectDeepNeuralProcessor>("EFFECT_NEURAL_PROCESSOR")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Ignored([](auto& s) {
                // Two objects with the same model path are equal even if their overlap or crop
                // differs, so code that uses equality to detect a change will not notice a new
                // tiling.
                s.overlapX = 4;
                s.crop = CropInfo(1, 2, 3, 4);
            })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.overlapX, 0);
                EXPECT_EQ(s.overlapY, 0);
                EXPECT_EQ(s.crop, CropInfo());
            }),
        Case<SettingsEffectDeepNeuralProcessor>("EFFECT_DEEP_NEURAL_PROCESSOR")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Ignored([](auto& s) { s.maxHeight = 5; })
            .Defaults([](const auto& s) { ExpectProcessorDefaults(s); }),
        Case<SettingsEffectDeepDenoiser>("EFFECT_DEEP_DENOISER")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Ignored([](auto& s) { s.channels = 1; })
            .Defaults([](const auto& s) { ExpectProcessorDefaults(s); }),
        Case<SettingsEffectDeepEnhancer>("EFFECT_DEEP_ENHANCER")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Ignored([](auto& s) { s.maxWidth = 1; })
            .Defaults([](const auto& s) { ExpectProcessorDefaults(s); }),
        Case<SettingsEffectDeepLumaUpscaler>("EFFECT_DEEP_LUMA_UPSCALER")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Defaults([](const auto& s) { ExpectProcessorDefaults(s); }),
        Case<SettingsEffectDeepAdjuster>("EFFECT_DEEP_ADJUSTER")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Ignored([](auto& s) { s.Highlights = 12; })
            .Defaults([](const auto& s) {
                // The bitwise OR is 0 only when all six values are 0, since a single set bit in
                // one of them would survive into the result.
                EXPECT_EQ(s.Brightness | s.Contrast | s.Vibrance | s.Exposure | s.Shadows | s.Highlights, 0);
            }),
        Case<SettingsEffectDeepAligner>("EFFECT_DEEP_ALIGNER")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Ignored([](auto& s) {
                // Both fields can be changed without affecting equality, so they have to be read
                // directly when their values matter.
                s.Angle = 3.5;
                s.Horizon = true;
            })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Angle, 0.0);
                EXPECT_FALSE(s.Horizon);
            }),
        Case<SettingsEffectDeepColorizer>("EFFECT_DEEP_COLORIZER").Change([](auto& s) {
            s.modelPath = "/m";
        }),
        Case<SettingsEffectDeepRestorer>("EFFECT_DEEP_RESTORER").Change([](auto& s) { s.modelPath = "/m"; }),
        Case<SettingsEffectDeepSuperResolutor>("EFFECT_DEEP_SUPER_RESOLUTOR").Change([](auto& s) {
            s.modelPath = "/m";
        }),
        Case<SettingsEffectDeepRestorerEx>("EFFECT_DEEP_RESTORER_EX")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Ignored([](auto& s) { s.overlapY = 8; }),
        Case<SettingsEffectDeepNeuralFragmentor>(
            "EFFECT_DEEP_NEURAL_FRAGMENTOR",
            [] { return SettingsEffectDeepNeuralFragmentor("/m/DeepRestorer.dat", 256, 256, 1); })
            .Change([](auto& s) { s.modelFlag = false; })
            .Ignored([](auto& s) {
                // The fragmentor treats the tiling fields as the tiling base class does: overlap
                // and crop do not take part in comparison.
                s.overlapX = 16;
                s.overlapY = 8;
                s.crop = CropInfo(4, 4, 4, 4);
            })
            .Defaults([](const auto& s) {
                // The arguments land in the order path, width, height, channels. The path here is
                // a full file name, not a folder as in the GetModelPath test further down.
                EXPECT_EQ(s.modelPath, "/m/DeepRestorer.dat");
                EXPECT_EQ(s.width, 256);
                EXPECT_EQ(s.height, 256);
                EXPECT_EQ(s.channels, 1);
                EXPECT_TRUE(s.modelFlag);
                EXPECT_EQ(s.crop, CropInfo());
            }),
        Case<SettingsEffectDeepNeuralPredictor>(
            "EFFECT_DEEP_NEURAL_PREDICTOR",
            [] { return SettingsEffectDeepNeuralPredictor("/m/model.dat", 64, 32, 3); })
            .Change([](auto& s) { s.height = 33; })
            .Ignored([](auto& s) {
                s.predictions = {{0.5f, 1.0f}};
                // The order is 1, channels, height, width, the reverse of how the constructor
                // takes its sizes: 64, 32, 3 there becomes 1, 3, 32, 64 here.
                s.inputShape = {1, 3, 32, 64};
            })
            .Defaults([](const auto& s) {
                EXPECT_TRUE(s.modelFlag);
                EXPECT_TRUE(s.predictions.empty());
                EXPECT_TRUE(s.inputShape.empty());
            }),
    };
}

std::vector<SettingsCase> IOCases()
{
    return {
        Case<SettingsEffectVideoIO>(
            "EFFECT_VIDEO_IO",
            [] { return SettingsEffectVideoIO(SettingsEffectVideoIO::OPERATION_READ, "/tmp/a.jpg"); })
            .Change([](auto& s) { s.Text1 = "png"; })
            .Ignored([](auto& s) {
                // Flag starts at 1, as checked below, so setting it to 0 is a real change and not
                // a repeat of the initial value.
                s.Text2 = "options";
                s.Flag = 0;
            })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Operation, SettingsEffectVideoIO::OPERATION_READ);
                EXPECT_EQ(s.Path, "/tmp/a.jpg");
                EXPECT_TRUE(s.Text1.empty());
                EXPECT_TRUE(s.Text2.empty());
                EXPECT_EQ(s.Flag, 1);
            }),
        Case<SettingsEffectRawDecoder>(
            "EFFECT_RAW_DECODER",
            [] { return SettingsEffectRawDecoder("a.cr2", RAW::RawDecoderParameters()); })
            .NotComparable()
            .Change([](auto& s) { s.Parameters.P1 = 0; }),
        Case<SettingsEffectDreamscope>("EFFECT_DREAMSCOPE").Change([](auto& s) { s.Value2 = 1; }),
    };
}

std::vector<SettingsCase> AllCases()
{
    std::vector<SettingsCase> all;
    // Each part is copied out of the temporary list, which lives until the loop ends. The cases
    // keep their order: faces, masks, neural classes, then input and output.
    for (auto part : {FaceCases(), MaskCases(), NeuralCases(), IOCases()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A new settings class joins the contract tests by getting a Case in one of the four tables;
// nothing has to be added here.
ZELBOR_SETTINGS_CONTRACT_TESTS(SettingsFaceAndNeuralTest, AllCases);

TEST(SettingsInpaintTest, ValueComparesStrictlyNear)
{
    SettingsEffectInpaint a;
    SettingsEffectInpaint b;
    // The other object keeps Value at 0.0, so the difference is 0.000009, just under the tolerance
    // of 0.00001.
    b.Value = 0.000009;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsEqualTo(b));
    // A difference of exactly the tolerance already counts as unequal, because the comparison is
    // strict.
    b.Value = 0.00001;
    EXPECT_FALSE(a == b);
    // The sign of the difference does not matter, so a value just below is as near as one just
    // above.
    b.Value = -0.000009;
    EXPECT_TRUE(a == b);
}

TEST(SettingsFaceClassesTest, FaceDetectionHandsOutItsFacesByIndex)
{
    SettingsEffectFaceDetection detection("/models");
    detection.Faces = {SomeFace(0), SomeFace(3)};
    EXPECT_EQ(detection.GetFace(1), SomeFace(3));
    // GetFace returns a reference into Faces, so this edit must be visible in the list itself; a
    // returned copy would leave the corner at (8, 5).
    detection.GetFace(0).rectangle.first = {7, 7};
    EXPECT_EQ(detection.Faces[0].rectangle.first, Point(7, 7));
    // The list holds two faces, so index 2 is the first one past the end and must throw instead of
    // reading beyond the list.
    EXPECT_THROW(detection.GetFace(2), std::out_of_range);

    const std::unique_ptr<Settings> clone(detection.Clone());
    // Faces do not count in the comparison of two detections, so the cloned list is checked
    // directly. The reference cast throws if the clone has another class.
    EXPECT_EQ(dynamic_cast<const SettingsEffectFaceDetection&>(*clone).Faces, detection.Faces);
}

TEST(SettingsFaceClassesTest, DrawFaceFromParameterHasNoFaces)
{
    const SettingsEffectDrawFace byParameter(std::string("/models"));
    EXPECT_TRUE(byParameter.Faces.empty());
    EXPECT_EQ(byParameter.Parameter, "/models");
    const SettingsEffectDrawFace byFaces(std::vector<Face>{SomeFace()});
    EXPECT_FALSE(byParameter == byFaces);
}

TEST(SettingsContourClassesTest, DrawContoursFromAListKeepsEveryContour)
{
    const std::vector<std::vector<Point>> contours{{{1, 1}}, {{2, 2}, {3, 3}}};
    // This overload takes a list of contours and must keep it as it is, without the extra wrapping
    // that a single contour gets. The colour has three arguments, and the last check shows that
    // its alpha becomes 255.
    const SettingsEffectDrawContours settings(contours, Color(255, 0, 0));
    EXPECT_EQ(settings.Contours, contours);
    EXPECT_EQ(settings.Color, Color(255, 0, 0, 255));
}

TEST(SettingsNeuralTest, ModelPathNamesAModelFileInTheFolder)
{
    // The path is the folder, a slash, the given name and ".dat".
    EXPECT_EQ(SettingsEffectDeepDenoiser("/m").GetModelPath("DeepDenoiser"), "/m/DeepDenoiser.dat");
    // The slash is added even when the folder is empty, so the result then starts at the root and
    // is not a relative name.
    EXPECT_EQ(SettingsEffectDeepDenoiser().GetModelPath("DeepDenoiser"), "/DeepDenoiser.dat");
    EXPECT_EQ(SettingsEffectDeepRestorerEx("/m").GetModelPath("DeepRestorer"), "/m/DeepRestorer.dat");
}

TEST(SettingsNeuralTest, FragmentorHoldsOneModelPathAndTheModelValidity)
{
    SettingsEffectDeepNeuralFragmentor fragmentor;
    EXPECT_EQ(fragmentor.width, 0);
    EXPECT_TRUE(fragmentor.modelFlag);
    // The path is written through one base class and read through the other. Both must reach the
    // same member; two separate copies would leave the second one empty.
    static_cast<BaseSettingsEffectDeepNeuralProcessor&>(fragmentor).modelPath = "/m/a.dat";
    EXPECT_EQ(static_cast<const BaseSettingsDeepNeuralModel&>(fragmentor).modelPath, "/m/a.dat");
    // The path is set and modelFlag is true, but the sizes are still 0, so the object is not
    // valid. Setting width, height and channels below is what turns the answer.
    EXPECT_FALSE(fragmentor.IsValid());

    fragmentor.width = 256;
    fragmentor.height = 256;
    fragmentor.channels = 1;
    EXPECT_TRUE(fragmentor.IsValid());

    // Through the base interface the fragmentor answers as itself.
    const Settings& base = fragmentor;
    EXPECT_EQ(base.GetClassId(), "EFFECT_DEEP_NEURAL_FRAGMENTOR");
    // Clone is called through the base reference and must still copy the whole derived object. The
    // caller owns the result, hence the unique_ptr.
    const std::unique_ptr<Settings> clone(base.Clone());
    const auto& copy = dynamic_cast<const SettingsEffectDeepNeuralFragmentor&>(*clone);
    EXPECT_EQ(copy.modelPath, "/m/a.dat");
    EXPECT_EQ(copy.width, 256);

    SettingsEffectDeepNeuralFragmentor assigned;
    assigned = fragmentor;
    EXPECT_EQ(assigned.modelPath, "/m/a.dat");
    EXPECT_TRUE(assigned == fragmentor);
    // Assigning a default object has to clear the path, so assignment must copy an empty value too
    // and not keep the old "/m/a.dat".
    assigned = SettingsEffectDeepNeuralFragmentor();
    EXPECT_TRUE(assigned.modelPath.empty());
}

TEST(SettingsNeuralTest, ClassesAcceptTheirDerivedClassesOnly)
{
    const SettingsEffectDeepNeuralProcessor processor("/m");
    const SettingsEffectDeepDenoiser denoiser("/m");
    const SettingsEffectDeepEnhancer enhancer("/m");
    // IsEqualTo accepts an object of its own class or of a derived one, and the two agree on the
    // model path, so the answer is true.
    EXPECT_TRUE(processor.IsEqualTo(denoiser));
    // The same pair the other way round throws, so the call is not symmetric: code that compares
    // mixed classes must call it on the more general object or be ready for std::bad_cast.
    EXPECT_THROW(denoiser.IsEqualTo(processor), std::bad_cast);
    // Two classes derived from the same processor do not accept each other, even with equal paths.
    EXPECT_THROW(denoiser.IsEqualTo(enhancer), std::bad_cast);

    const BaseSettingsEffectDeepNeuralProcessor tiling("/m");
    const SettingsEffectDeepRestorerEx restorer("/m");
    const SettingsEffectDeepNeuralFragmentor fragmentor("/m", 1, 1, 1);
    EXPECT_TRUE(tiling.IsEqualTo(restorer));
    // The fragmentor was built with sizes the tiling class does not have; only what the tiling
    // class compares counts, and the path "/m" is equal.
    EXPECT_TRUE(tiling.IsEqualTo(fragmentor));
    EXPECT_THROW(fragmentor.IsEqualTo(tiling), std::bad_cast);
    EXPECT_THROW(restorer.IsEqualTo(fragmentor), std::bad_cast);
    EXPECT_THROW(SettingsEffectDeepNeuralPredictor().IsEqualTo(fragmentor), std::bad_cast);
}

TEST(SettingsNeuralTest, PredictorCopiesCarryTheResults)
{
    SettingsEffectDeepNeuralPredictor predictor("/m/p.dat", 8, 4, 3);
    // The rows have different lengths, one and two, so a copy that assumed equal rows would be
    // caught.
    predictor.predictions = {{0.25f}, {0.5f, 0.75f}};
    predictor.inputShape = {1, 3, 4, 8};

    const SettingsEffectDeepNeuralPredictor copy(predictor);
    // Predictions and input shape do not take part in equality, so each is compared by itself; an
    // equality check on the predictors would pass even if the copy had lost them.
    EXPECT_EQ(copy.predictions, predictor.predictions);
    EXPECT_EQ(copy.inputShape, predictor.inputShape);
    EXPECT_EQ(copy.modelPath, "/m/p.dat");

    SettingsEffectDeepNeuralPredictor assigned;
    // Assignment into an existing default object takes another route than copy construction and
    // must carry the path, the sizes and the results as well.
    assigned = predictor;
    EXPECT_EQ(assigned.predictions, predictor.predictions);
    EXPECT_EQ(assigned.width, 8);
    EXPECT_EQ(assigned.modelPath, "/m/p.dat");

    const std::unique_ptr<Settings> clone(predictor.Clone());
    EXPECT_EQ(dynamic_cast<const SettingsEffectDeepNeuralPredictor&>(*clone).inputShape,
              predictor.inputShape);
}

TEST(SettingsIOTest, DreamscopeComparesTheJoinedPath)
{
    SettingsEffectDreamscope a;
    a.Directory = "a";
    a.FileName = "b";
    a.Suffix = ".c";
    // The full path is the directory, a slash, the file name and the suffix, with nothing put
    // between the last two.
    EXPECT_EQ(a.GetFullPath(), "a/b.c");

    SettingsEffectDreamscope b;
    b.Directory = "a/b";
    b.FileName = "";
    b.Suffix = ".c";
    // An empty file name still leaves the slash in place, giving "a/b/.c", which differs from
    // "a/b.c" above.
    EXPECT_EQ(b.GetFullPath(), "a/b/.c");
    EXPECT_FALSE(a == b);
    b.Directory = "a";
    b.FileName = "b.c";
    b.Suffix = "";
    // The file name and suffix are split differently, "b" with ".c" against "b.c" with nothing,
    // but both join to "a/b.c". Equality looks at the joined path, so the objects are equal here.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsEqualTo(b));
}

TEST(SettingsIOTest, RawParametersCompareTheirFloatsNear)
{
    const RAW::RawDecoderParameters defaults;
    EXPECT_EQ(defaults.P1, 1);
    EXPECT_EQ(defaults.P2, 6500);
    EXPECT_EQ(defaults.P10, 1);
    RAW::RawDecoderParameters other;
    // This lies 0.000005 from 1, within the tolerance, so the records still compare equal.
    other.P5 = 1.000005f;
    EXPECT_TRUE(defaults == other);
    other.P9 = 1.0001f;
    EXPECT_FALSE(defaults == other);
    // Starting again from the defaults drops the changed P5 and P9, so that P6 is the only
    // difference left to explain the result.
    other = RAW::RawDecoderParameters();
    other.P6 = 1;
    EXPECT_FALSE(defaults == other);
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
