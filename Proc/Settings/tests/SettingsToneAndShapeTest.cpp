// The settings classes of tone, colour and filter, of shape mask, blur, warp and tiling, and the neural
// bases.
#include <PictureParams/BaseSettingsDeepNeuralModel.h>
#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/SettingsEffectAcid.h>
#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectBlendPalette.h>
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectBlurMotion.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectColoredGlass.h>
#include <PictureParams/SettingsEffectCompose.h>
#include <PictureParams/SettingsEffectCreateVideo.h>
#include <PictureParams/SettingsEffectCustom.h>
#include <PictureParams/SettingsEffectCutter.h>
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectDetailsEnhanceEx.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectEmpty.h>
#include <PictureParams/SettingsEffectGradient.h>
#include <PictureParams/SettingsEffectGradientPosterize.h>
#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectGuidedFilter.h>
#include <PictureParams/SettingsEffectHistogram.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectInverseDiffusion.h>
#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectPixelate.h>
#include <PictureParams/SettingsEffectReduceLocalLuma.h>
#include <PictureParams/SettingsEffectRemapping.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>
#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectShade.h>
#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectSketch.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectStitcher.h>
#include <PictureParams/SettingsEffectTexture.h>
#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>
#include <PictureParams/SettingsEffectVignette.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <BaseRuntime/Exceptions/SettingsException.h>

#include <Testing/SettingsContract.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Testing::Case;
using Testing::NearCase;
using Testing::SettingsCase;

const Color BLACK(0, 0, 0, 255);
const Color WHITE(255, 255, 255, 255);
const std::string NOT_IMPLEMENTED_COMPARISON = "Not implemented comparison for settings CLASS_ID=";

void ExpectDefaultShapeMask(const SettingsEffectShapeMask& m, int foreground, int background)
{
    EXPECT_EQ(m.Shape, 1);
    EXPECT_EQ(m.ThresholdMode, 0);
    EXPECT_EQ(m.X, 0.5);
    EXPECT_EQ(m.Y, 0.5);
    EXPECT_EQ(m.Width, 0.5);
    EXPECT_EQ(m.Height, 0.5);
    EXPECT_EQ(m.Threshold, 2.0);
    EXPECT_EQ(m.RotationAngle, 0.0);
    EXPECT_EQ(m.Foreground, foreground);
    EXPECT_EQ(m.Background, background);
    EXPECT_EQ(m.ForegroundTilt, 0.0);
    EXPECT_EQ(m.BackgroundTilt, 0.0);
}

std::vector<SettingsCase> AllCases()
{
    return {
        // The neural base
        Case<BaseSettingsNeural>("BASE_NEURAL")
            .Change([](auto& s) { s.modelPath = "/m"; })
            .Defaults([](const auto& s) { EXPECT_TRUE(s.modelPath.empty()); }),
        // Tone and colour
        Case<SettingsEffectAutoEnhance>("EFFECT_AUTO_ENHANCE")
            .Change([](auto& s) { s.Strength = 50.0; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Strength, 100.0); }),
        Case<SettingsEffectBalanceLuma>("EFFECT_BALANCE_LUMA")
            .Change([](auto& s) { s.AutoContrast = true; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Shadows, 0);
                EXPECT_EQ(s.Highlights, 0);
                EXPECT_EQ(s.Exposure, 0);
                EXPECT_FALSE(s.AutoContrast);
            }),
        Case<SettingsEffectBiColorToning>("EFFECT_BI_COLOR_TONING")
            .Change([](auto& s) { s.ColorSecond.b = 0; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.ColorFirst, BLACK);
                EXPECT_EQ(s.ColorSecond, WHITE);
            }),
        Case<SettingsEffectBlackWhite>("EFFECT_BLACK_WHITE")
            .Change([](auto& s) { s.ColorLight.a = 0; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Threshold, 0.5);
                EXPECT_EQ(s.ColorDark, BLACK);
                EXPECT_EQ(s.ColorLight, WHITE);
            }),
        Case<SettingsEffectBlendPalette>(
            "EFFECT_BLEND_PALETTE",
            [] {
                return SettingsEffectBlendPalette(SettingsEffectBlendPalette::PaletteMap{{3, WHITE}});
            })
            .Change([](auto& s) { s.Palette[4] = BLACK; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Palette, (SettingsEffectBlendPalette::PaletteMap{{3, WHITE}}));
                EXPECT_EQ(s.Opacity, 255);
                EXPECT_EQ(s.OffsetX, 0);
                EXPECT_EQ(s.OffsetY, 0);
            }),
        Case<SettingsEffectCLAHE>("EFFECT_CLAHE")
            .Change([](auto& s) { s.ClipLimit = 2.0; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.ClipLimit, 0.0); }),
        Case<SettingsEffectColorBalanceAuto>("EFFECT_COLOR_BALANCE_AUTO")
            .Change([](auto& s) { s.LumaStretch = true; })
            .Defaults([](const auto& s) {
                EXPECT_FALSE(s.ChannelStretch);
                EXPECT_FALSE(s.LumaStretch);
                EXPECT_EQ(s.Exposure, 0);
            }),
        Case<SettingsEffectColorReduce>("EFFECT_COLOR_REDUCE")
            .Change([](auto& s) { s.RatioThreshold = 1.3; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.RatioThreshold, 1.2);
                EXPECT_EQ(s.Channel, 0);
            }),
        Case<SettingsEffectDetailsEnhance>("EFFECT_DETAILS")
            .Change([](auto& s) { s.SetStrength(40); })
            .Defaults([](const auto& s) { EXPECT_EQ(s.GetStrength(), 0); }),
        Case<SettingsEffectGradient>("EFFECT_GRADIENT")
            .Change([](auto& s) { s.GRADIENTS[0] = BLACK; })
            .Defaults([](const auto& s) { EXPECT_TRUE(s.GRADIENTS.empty()); }),
        Case<SettingsEffectGradientPosterize>("EFFECT_GRADIENT_POSTERIZE")
            .Change([](auto& s) { s.ColorsNumber = 4; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.ColorsNumber, 0); }),
        Case<SettingsEffectGrayscale>(
            "EFFECT_GRAYSCALE", [] { return SettingsEffectGrayscale(SettingsEffectGrayscale::METHOD_LUMA); })
            .Change([](auto& s) { s.Method = SettingsEffectGrayscale::METHOD_AVERAGE; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Method, 1); }),
        Case<SettingsEffectHistogram>("EFFECT_HISTOGRAM")
            .Change([](auto& s) { s.Mask = 7; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Width, 256);
                EXPECT_EQ(s.Height, 50);
                EXPECT_EQ(s.ExtraHeight, 12);
                EXPECT_EQ(s.SplineKnots, -1);
                EXPECT_EQ(s.Mode, 2);
                EXPECT_EQ(s.Mask, std::numeric_limits<std::uint64_t>::max());
            }),
        Case<SettingsEffectReduceLocalLuma>("EFFECT_REDUCE_LOCAL_LUMA",
                                            [] { return SettingsEffectReduceLocalLuma(1, 2, 3, 4, 0.5); })
            .Change([](auto& s) { s.Height = 5; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.X, 1);
                EXPECT_EQ(s.Y, 2);
                EXPECT_EQ(s.Width, 3);
                EXPECT_EQ(s.Height, 4);
                EXPECT_EQ(s.Amount, 0.5);
            }),
        Case<SettingsEffectReplaceChroma>(
            "EFFECT_REPLACE_CHROMA", [] { return SettingsEffectReplaceChroma(Color(1, 2, 3, 4), WHITE); })
            .Change([](auto& s) { s.SampleY = 9; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.ReplacementColor, Color(1, 2, 3, 4));
                EXPECT_EQ(s.KeyColor, WHITE);
                EXPECT_EQ(s.BlendOpacity, 255);
                EXPECT_EQ(s.MaskHigh, 255);
                EXPECT_EQ(s.MaskLow, 0);
                EXPECT_EQ(s.InnerRadius, 0.0);
                EXPECT_EQ(s.OuterRadius, 1.0);
                EXPECT_TRUE(s.UseColorDistance);
                EXPECT_TRUE(s.KeepLuma);
                EXPECT_FALSE(s.MatchBrightness);
                EXPECT_EQ(s.SampleX, 0);
                EXPECT_EQ(s.SampleY, 0);
            }),
        Case<SettingsEffectSepia>("EFFECT_SEPIA")
            .Change([](auto& s) { s.Threshold = 0.8; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Threshold, 0.0); }),
        Case<SettingsEffectSplitToning>("EFFECT_SPLIT_TONING")
            .Change([](auto& s) { s.ColorFirst.r = 10; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.ColorFirst, BLACK);
                EXPECT_EQ(s.ColorSecond, WHITE);
            }),
        Case<SettingsEffectTintTemperature>("EFFECT_TINT_TEMPERATURE")
            .Change([](auto& s) { s.SetTemperature(-20); })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.GetTint(), 0);
                EXPECT_EQ(s.GetTemperature(), 0);
            }),
        Case<SettingsEffectVibrance>("EFFECT_VIBRANCE")
            .Change([](auto& s) { s.SetStrength(12); })
            .Defaults([](const auto& s) { EXPECT_EQ(s.GetStrength(), 0); }),
        Case<SettingsEffectWhiteBalance>("EFFECT_WHITE_BALANCE_RUDID")
            .Change([](auto& s) { s.Color = WHITE; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Color, BLACK); }),
        // Filter and stylise
        Case<SettingsEffectAcid>("EFFECT_ACID")
            .Change([](auto& s) { s.Radius = 2; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Radius, 0);
                EXPECT_EQ(s.Sigma, 0.5);
            }),
        Case<SettingsEffectCharcoal>("EFFECT_CHARCOAL")
            .Change([](auto& s) { s.Sigma = 0.6; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Radius, 0);
                EXPECT_EQ(s.Sigma, 0.5);
            }),
        Case<SettingsEffectColoredGlass>("EFFECT_COLORED_GLASS")
            .Change([](auto& s) { s.Strength = 3; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Color, BLACK);
                EXPECT_EQ(s.Strength, 0);
            }),
        Case<SettingsEffectCompose>(
            "EFFECT_COMPOSE",
            [] { return SettingsEffectCompose(SettingsEffectCompose::OPERATOR_COLOR_DODGE); })
            .Change([](auto& s) { s.Operator = SettingsEffectCompose::OPERATOR_OVER; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Operator, 8); }),
        Case<SettingsEffectCreateVideo>("EFFECT_CREATE_VIDEO")
            .Change([](auto& s) { s.Color.a = 254; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Width, 0);
                EXPECT_EQ(s.Height, 0);
                EXPECT_EQ(s.Color, BLACK);
            }),
        Case<SettingsEffectCustom>("EFFECT_CUSTOM")
            .Change([](auto& s) { s.Function = [](SP<IDataVideo>&) {}; })
            .Defaults([](const auto& s) { EXPECT_FALSE(s.Function); })
            .NeverEqual(),
        Case<SettingsEffectEmpty>("EFFECT_EMPTY")
            .Defaults([](const auto& s) { EXPECT_TRUE(s.IsEmpty()); })
            .AlwaysEqual(),
        Case<SettingsEffectGuidedFilter>("EFFECT_GUIDED_FILTER")
            .Change([](auto& s) { s.Eps = 1e-3; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Radius, 0);
                EXPECT_EQ(s.Option, 0);
                EXPECT_EQ(s.Eps, 0.0);
            }),
        Case<SettingsEffectInverseDiffusion>("EFFECT_INVERSE_DIFFUSION",
                                             [] { return SettingsEffectInverseDiffusion(20.0); })
            .Change([](auto& s) { s.SetAmplitude(30.0); })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Algorithm, 0);
                EXPECT_EQ(s.GetAmplitude(), 20.0);
                EXPECT_EQ(s.Edge, 1.0);
                EXPECT_EQ(s.Alpha, 0.0);
                EXPECT_EQ(s.Sigma, 0.0);
            })
            .NotComparable(),
        Case<SettingsEffectMorphology>("EFFECT_MORPHOLOGY",
                                       [] {
                                           return SettingsEffectMorphology(
                                               SettingsEffectMorphology::OPERATION_DILATE, 3,
                                               SettingsEffectMorphology::KERNEL_RECT, 2);
                                       })
            .Change([](auto& s) { s.Iterations = 1; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Operation, 2);
                EXPECT_EQ(s.Size, 3);
                EXPECT_EQ(s.Kernel, 0);
                EXPECT_EQ(s.Iterations, 2);
            }),
        Case<SettingsEffectPixelate>("EFFECT_PIXELATE")
            .Change([](auto& s) { s.MethodUpscale = 1; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Strength, 0.0);
                EXPECT_EQ(s.MethodDownscale, 1);
                EXPECT_EQ(s.MethodUpscale, 4);
            }),
        Case<SettingsEffectShade>("EFFECT_SHADE")
            .Change([](auto& s) { s.Value2 = 1.0; })
            .Defaults([](const auto& s) {
                EXPECT_FALSE(s.Flag);
                EXPECT_EQ(s.Value1, 0.0);
                EXPECT_EQ(s.Value2, 0.0);
            }),
        Case<SettingsEffectSketch>("EFFECT_SKETCH")
            .Change([](auto& s) { s.CHARCOAL.Radius = 4; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Color, BLACK);
                EXPECT_EQ(s.NOISE, SettingsEffectNoiseVideo(100, 0));
                EXPECT_EQ(s.MOTION.Mode, 1);
                EXPECT_EQ(s.MOTION.X, 0.5);
                EXPECT_EQ(s.MOTION.Y, 0.5);
                EXPECT_EQ(s.MOTION.Strength, 0.1);
                EXPECT_EQ(s.MOTION.Angle, 135.0);
                EXPECT_TRUE(s.MOTION.Trace.empty());
                EXPECT_EQ(s.CHARCOAL.Radius, 3);
                EXPECT_EQ(s.CHARCOAL.Sigma, 3.0);
                EXPECT_EQ(s.Compose.Operator, 8);
                EXPECT_EQ(s.MOTION.GetClassId(), "EFFECT_BLUR_RADIAL");
                EXPECT_EQ(s.CHARCOAL.GetClassId(), "EFFECT_CHARCOAL");
                EXPECT_EQ(s.Compose.GetClassId(), "EFFECT_COMPOSE");
            }),
        // Shape mask, blur, warp and tiling
        Case<SettingsEffectShapeMask>("EFFECT_SHAPE_MASK")
            .Change([](auto& s) { s.BackgroundTilt = 0.1; })
            .Defaults([](const auto& s) { ExpectDefaultShapeMask(s, 255, 0); }),
        Case<SettingsEffectTiltShift>("EFFECT_TILT_SHIFT")
            .Change([](auto& s) { s.Mask.Threshold = 3.0; })
            .Defaults([](const auto& s) {
                ExpectDefaultShapeMask(s.Mask, 0, 255);
                EXPECT_EQ(s.BLUR, 100);
                EXPECT_EQ(s.SHARPEN, 0);
            }),
        Case<SettingsEffectVignette>("EFFECT_VIGNETTE")
            .Change([](auto& s) { s.Color = WHITE; })
            .Defaults([](const auto& s) {
                ExpectDefaultShapeMask(s.Mask, 0, 255);
                EXPECT_EQ(s.Color, BLACK);
            }),
        Case<SettingsEffectBlurAdaptive>("EFFECT_BLUR_ADAPTIVE")
            .Change([](auto& s) { s.Sigma = 2.0; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Radius, 3.0);
                EXPECT_EQ(s.Sigma, 1.0);
            }),
        Case<SettingsEffectDenoiseChromaLuma>("EFFECT_DENOISE_CHROMA_LUMA")
            .Change([](auto& s) { s.ChromaStrength = 2.0; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.LumaStrength, 10.0);
                EXPECT_EQ(s.ChromaStrength, 10.0);
            }),
        Case<SettingsEffectDenoiseDct>("EFFECT_DENOISE_DCT")
            .Change([](auto& s) { s.Sigma = 2.0; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Sigma, 10.0); }),
        Case<SettingsEffectDenoiseOvercompleteWavelet>("EFFECT_DENOISE_OVERCOMPLETE_WAVELET")
            .Change([](auto& s) { s.Depth = 2; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Depth, 4);
                EXPECT_EQ(s.LumaStrength, 10.0);
                EXPECT_EQ(s.ChromaStrength, 10.0);
            }),
        Case<SettingsEffectBlurMotion>("EFFECT_BLUR_MOTION")
            .Change([](auto& s) { s.Value1 = 2.0; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Mode, 0);
                EXPECT_EQ(s.Value1, 0.0);
                EXPECT_EQ(s.Value2, 0.0);
            }),
        Case<SettingsEffectBlurRadial>("EFFECT_BLUR_RADIAL")
            .Change([](auto& s) { s.X = 0.25; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Mode, 0);
                EXPECT_EQ(s.X, 0.5);
                EXPECT_EQ(s.Y, 0.5);
                EXPECT_EQ(s.Strength, 0.0);
                EXPECT_EQ(s.Angle, 0.0);
                EXPECT_TRUE(s.Trace.empty());
            }),
        Case<SettingsEffectBlurBokeh>("EFFECT_BLUR_BOKEH")
            .Change([](auto& s) { s.Shape.Name = "heart"; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Shape.Prefix, SettingsEffectVideoGenerator::PREFIX_BOKEH);
                EXPECT_EQ(s.Shape.Prefix, 2);
                EXPECT_TRUE(s.Shape.Name.empty());
                EXPECT_TRUE(s.Shape.Folder.empty());
                EXPECT_EQ(s.Value1, 0.05);
                EXPECT_EQ(s.Value2, 5.0);
                EXPECT_EQ(s.Value3, 5.0);
                EXPECT_EQ(s.Value4, 0.0);
                EXPECT_EQ(s.Value5, 0.5);
                EXPECT_EQ(s.Value6, 0.75);
                EXPECT_EQ(s.Value7, 0.75);
            }),
        Case<SettingsEffectVideoGenerator>("EFFECT_VIDEO_GENERATOR")
            .Change([](auto& s) { s.Folder = "/textures"; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Prefix, 0);
                EXPECT_TRUE(s.Name.empty());
                EXPECT_TRUE(s.Folder.empty());
            }),
        Case<SettingsEffectTexture>("EFFECT_TEXTURE")
            .Change([](auto& s) { s.Transpose.AddAngle90(); })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.ResizeMode, 0);
                EXPECT_EQ(s.TEXTURE.Prefix, SettingsEffectVideoGenerator::PREFIX_TEXTURE);
                EXPECT_TRUE(s.TEXTURE.Name.empty());
                EXPECT_TRUE(s.TEXTURE.Folder.empty());
                EXPECT_EQ(s.Alpha, 0.0);
                EXPECT_EQ(s.Flip, SettingsEffectFlip());
                EXPECT_EQ(s.Transpose.Angle, 0);
                EXPECT_EQ(s.PosX, 0.5);
                EXPECT_EQ(s.PosY, 0.5);
            }),
        Case<SettingsEffectImplode>(
            "EFFECT_IMPLODE", [] { return SettingsEffectImplode(50.0, SettingsEffectImplode::MODE_BULGE); })
            .Change([](auto& s) { s.Mode = SettingsEffectImplode::MODE_PINCH; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Amount, 50.0);
                EXPECT_EQ(s.Mode, 1);
            }),
        Case<SettingsEffectDirectionalAreaDeformation>(
            "EFFECT_DIRECTIONAL_AREA_DEFORMATION",
            [] { return SettingsEffectDirectionalAreaDeformation(70.0); })
            .Change([](auto& s) { s.Area[3] = 8; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Amount, 70.0);
                EXPECT_EQ(s.Area, (std::array<int, 4>{{0, 0, 0, 0}}));
                EXPECT_EQ(s.Option, 0);
            })
            .NotComparable(),
        Case<SettingsEffectRemapping>("EFFECT_REMAPPING",
                                      [] {
                                          return SettingsEffectRemapping([](int x, int y) {
                                              return std::make_pair(float(x) + 0.5f, float(y));
                                          });
                                      })
            .Change([](auto& s) { s.Map = nullptr; })
            .Defaults([](const auto& s) {
                ASSERT_TRUE(s.Map);
                EXPECT_EQ(s.Map(2, 3), std::make_pair(2.5f, 3.0f));
            })
            .NeverEqual(),
        Case<SettingsEffectCutter>("EFFECT_CUTTER", [] { return SettingsEffectCutter(256, 128, 16, 8); })
            .Change([](auto& s) { s.PadColor.g = 1; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.TileWidth, 256);
                EXPECT_EQ(s.TileHeight, 128);
                EXPECT_EQ(s.PaddedWidth, 16);
                EXPECT_EQ(s.PaddedHeight, 8);
                EXPECT_EQ(s.Option, 0);
                EXPECT_EQ(s.PadColor, BLACK);
            }),
        Case<SettingsEffectStitcher>("EFFECT_STITCHER",
                                     [] { return SettingsEffectStitcher(1000, 800, 32, 16); })
            .Change([](auto& s) { s.Extra[2] = 1; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Geometry, (std::array<int, 4>{{1000, 800, 32, 16}}));
                EXPECT_EQ(s.Extra, (std::array<int, 4>{{0, 0, 0, 0}}));
            }),
    };
}

ZELBOR_SETTINGS_CONTRACT_TESTS(ToneAndShapeClassTest, AllCases);

TEST(ToneAndShapeIdentifiersTest, DepartFromTheNamingRule)
{
    EXPECT_EQ(SettingsEffectDetailsEnhance().GetClassId(), "EFFECT_DETAILS");
    EXPECT_EQ(SettingsEffectDetailsEnhanceEx::CLASS_ID, "EFFECT_DETAILS_EX");
    EXPECT_EQ(SettingsEffectWhiteBalance().GetClassId(), "EFFECT_WHITE_BALANCE_RUDID");
    EXPECT_EQ(BaseSettingsNeural().GetClassId(), "BASE_NEURAL");
}

TEST(ToneAndShapeIdentifiersTest, AllDistinct)
{
    std::set<std::string> ids;
    for (const SettingsCase& c : AllCases())
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    EXPECT_EQ(ids.count(SettingsEffectDetailsEnhanceEx::CLASS_ID), 0u);
}

TEST(ToneAndShapeDeserializeTest, EmptySettingsNameTheirIdentifier)
{
    SettingsEffectEmpty empty;
    try {
        empty.Deserialize("");
        FAIL() << "no exception";
    } catch (const SettingsException& e) {
        const std::string* text = boost::get_error_info<TagDescription>(e);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "Not implemented fill from string for settings CLASS_ID=EFFECT_EMPTY");
    }
}

class ToneAndShapeToleranceTest : public ::testing::TestWithParam<NearCase>
{
};

TEST_P(ToneAndShapeToleranceTest, RealFieldsCompareNear)
{
    const NearCase& c = GetParam();

    SettingsEffectSepia sepiaA, sepiaB;
    sepiaA.Threshold = c.a;
    sepiaB.Threshold = c.b;
    EXPECT_EQ(sepiaA.IsEqualTo(sepiaB), c.equal);

    SettingsEffectAutoEnhance enhanceA, enhanceB;
    enhanceA.Strength = c.a;
    enhanceB.Strength = c.b;
    EXPECT_EQ(enhanceA.IsEqualTo(enhanceB), c.equal);

    SettingsEffectShapeMask maskA, maskB;
    maskA.BackgroundTilt = c.a;
    maskB.BackgroundTilt = c.b;
    EXPECT_EQ(maskA.IsEqualTo(maskB), c.equal);

    SettingsEffectBlurBokeh bokehA, bokehB;
    bokehA.Value5 = c.a;
    bokehB.Value5 = c.b;
    EXPECT_EQ(bokehA.IsEqualTo(bokehB), c.equal);

    const SettingsEffectDirectionalAreaDeformation warpA(c.a), warpB(c.b);
    EXPECT_EQ(warpA == warpB, c.equal);
}

INSTANTIATE_TEST_SUITE_P(Values, ToneAndShapeToleranceTest,
                         ::testing::Values(NearCase{0.5, 0.5, true}, NearCase{0.5, 0.500009, true},
                                           NearCase{0.5, 0.499991, true}, NearCase{0.5, 0.50002, false},
                                           NearCase{0.5, 0.49998, false}, NearCase{0.0, 0.00001, true},
                                           NearCase{NAN, NAN, false}, NearCase{NAN, 0.5, false},
                                           NearCase{0.5, NAN, false}));

TEST(ToneAndShapeToleranceTest, NaNIsNotEqualToItsOwnClone)
{
    SettingsEffectSepia sepia;
    sepia.Threshold = std::numeric_limits<double>::quiet_NaN();
    const std::unique_ptr<Settings> clone(sepia.Clone());
    EXPECT_FALSE(sepia.IsEqualTo(*clone));
    EXPECT_FALSE(sepia.IsEqualTo(sepia));
}

TEST(ToneAndShapeToleranceTest, PixelateIsStrict)
{
    SettingsEffectPixelate a, b;
    b.Strength = 0.00001;
    EXPECT_FALSE(a.IsEqualTo(b));
    EXPECT_FALSE(b.IsEqualTo(a));
    b.Strength = 0.000009;
    EXPECT_TRUE(a.IsEqualTo(b));
    a.Strength = 0.5;
    b.Strength = 0.500009;
    EXPECT_TRUE(a == b);
    b.Strength = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(b == b);

    // The ordinary rule includes the bound.
    SettingsEffectSepia sepiaA, sepiaB;
    sepiaB.Threshold = 0.00001;
    EXPECT_TRUE(sepiaA == sepiaB);
    sepiaB.Threshold = 0.000005;
    EXPECT_TRUE(sepiaA.IsEqualTo(sepiaB));
}

TEST(ToneAndShapeComparisonTest, CrossClassIsBadCast)
{
    const SettingsEffectBalanceLuma luma;
    const SettingsEffectTintTemperature tint;
    EXPECT_THROW(luma.IsEqualTo(tint), std::bad_cast);
    // The embedded parts keep their own identity.
    const SettingsEffectTiltShift tilt;
    EXPECT_THROW(tilt.IsEqualTo(tilt.Mask), std::bad_cast);
    EXPECT_THROW(tilt.Mask.IsEqualTo(tilt), std::bad_cast);
}

TEST(ToneAndShapeComparisonTest, NotOverriddenComparisonsThrowButOperatorWorks)
{
    const SettingsEffectDirectionalAreaDeformation warp(10.0);
    try {
        warp.IsEqualTo(warp);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      NOT_IMPLEMENTED_COMPARISON + "EFFECT_DIRECTIONAL_AREA_DEFORMATION", 0),
                  0u)
            << e.what();
    }
    EXPECT_TRUE(warp == SettingsEffectDirectionalAreaDeformation(10.0));

    const SettingsEffectInverseDiffusion diffusion(5.0);
    try {
        diffusion.IsEqualTo(diffusion);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(NOT_IMPLEMENTED_COMPARISON + "EFFECT_INVERSE_DIFFUSION", 0), 0u)
            << e.what();
    }
    EXPECT_TRUE(diffusion == SettingsEffectInverseDiffusion(5.0));
}

TEST(ToneAndShapeComparisonTest, InverseDiffusionComparesTheRestOnlyForOtherAlgorithms)
{
    SettingsEffectInverseDiffusion a(5.0), b(5.0);
    b.Edge = 2.0;
    b.Alpha = 0.3;
    b.Sigma = 0.7;
    EXPECT_TRUE(a == b);
    a.Algorithm = 1;
    b.Algorithm = 1;
    EXPECT_FALSE(a == b);
    b.Edge = a.Edge;
    b.Alpha = a.Alpha;
    b.Sigma = a.Sigma;
    EXPECT_TRUE(a == b);
    b.SetAmplitude(5.1);
    EXPECT_FALSE(a == b);
}

TEST(ToneAndShapeComparisonTest, PalettesCompareIndexByIndex)
{
    SettingsEffectBlendPalette::PaletteMap first{{1, BLACK}, {2, WHITE}};
    SettingsEffectBlendPalette::PaletteMap second{{1, BLACK}, {3, WHITE}};
    const SettingsEffectBlendPalette a(first);
    EXPECT_EQ(first.size(), 2u);  // copied
    const SettingsEffectBlendPalette b(std::move(second));
    EXPECT_TRUE(second.empty());  // moved: the source is left empty
    EXPECT_EQ(b.Palette.size(), 2u);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a.IsEqualTo(b));
    SettingsEffectBlendPalette c(first);
    EXPECT_TRUE(a.IsEqualTo(c));
    c.Opacity = 128;
    EXPECT_FALSE(a == c);
}

TEST(ToneAndShapeComparisonTest, GradientsCompareByPosition)
{
    SettingsEffectGradient a, b;
    a.GRADIENTS[0] = BLACK;
    a.GRADIENTS[255] = WHITE;
    b.GRADIENTS[0] = BLACK;
    b.GRADIENTS[254] = WHITE;
    EXPECT_FALSE(a == b);
    b.GRADIENTS.erase(254);
    b.GRADIENTS[255] = WHITE;
    EXPECT_TRUE(a.IsEqualTo(b));
}

TEST(ToneAndShapeComparisonTest, CustomSettingsAreNeverEqual)
{
    SettingsEffectCustom custom;
    int calls = 0;
    custom.Function = [&calls](SP<IDataVideo>&) { ++calls; };
    const std::unique_ptr<Settings> clone(custom.Clone());
    EXPECT_FALSE(custom.IsEqualTo(*clone));
    EXPECT_FALSE(clone->IsEqualTo(*clone));
    // The clone carries the function.
    SP<IDataVideo> frame;
    dynamic_cast<SettingsEffectCustom&>(*clone).Function(frame);
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(custom.IsEqualTo(SettingsEffectEmpty()), std::bad_cast);
}

TEST(ToneAndShapeComparisonTest, EmptySettingsAreAlwaysEqual)
{
    const SettingsEffectEmpty a, b;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a.IsEqualTo(b));
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_THROW(a.IsEqualTo(SettingsEffectSepia()), std::bad_cast);
}

TEST(ToneAndShapeComparisonTest, SketchMotionComparesByTheRadialRule)
{
    SettingsEffectSketch a, b;
    b.MOTION.X = 0.1;  // mode 1 ignores the centre
    EXPECT_TRUE(a.IsEqualTo(b));
    b.MOTION.Angle = 90.0;
    EXPECT_FALSE(a == b);
    b = SettingsEffectSketch();
    b.CHARCOAL.Sigma = 3.000005;
    EXPECT_TRUE(a == b);
    b.NOISE.Seed = 3;
    EXPECT_FALSE(a == b);
    b = SettingsEffectSketch();
    b.Compose.Operator = SettingsEffectCompose::OPERATOR_OVER;
    EXPECT_FALSE(a == b);
}

TEST(ToneAndShapeComparisonTest, HistogramMaskAloneMakesADifference)
{
    const SettingsEffectHistogram a;
    SettingsEffectHistogram b(a);
    EXPECT_TRUE(a == b);
    b.Mask = ~std::uint64_t(1);
    EXPECT_FALSE(a.IsEqualTo(b));
}

TEST(ToneAndShapeComparisonTest, ConstructorsAndAccessors)
{
    SettingsEffectBalanceLuma luma(-10, 20, 30, true);
    EXPECT_EQ(luma.GetShadows(), -10);
    EXPECT_EQ(luma.GetHighlights(), 20);
    EXPECT_EQ(luma.Exposure, 30);
    EXPECT_TRUE(luma.AutoContrast);
    luma.SetShadows(5);
    luma.SetHighlights(6);
    EXPECT_EQ(luma.Shadows, 5);
    EXPECT_EQ(luma.Highlights, 6);

    SettingsEffectColorBalanceAuto balance;
    balance.SetExposure(-3);
    EXPECT_EQ(balance.Exposure, -3);
    EXPECT_EQ(balance.GetExposure(), -3);

    SettingsEffectTintTemperature tint;
    tint.SetTint(4);
    EXPECT_EQ(tint.Tint, 4);

    const SettingsEffectAcid acid(2, 1.5);
    EXPECT_EQ(acid.Radius, 2);
    EXPECT_EQ(acid.Sigma, 1.5);

    const SettingsEffectVideoGenerator picture(SettingsEffectVideoGenerator::PREFIX_TEXTURE, "Metal", "/t");
    EXPECT_EQ(picture.Prefix, 1);
    EXPECT_EQ(picture.Name, "Metal");
    EXPECT_EQ(picture.Folder, "/t");
    SettingsEffectVideoGenerator other(picture);
    other.Prefix = SettingsEffectVideoGenerator::PREFIX_BOKEH;
    EXPECT_FALSE(picture == other);
}

// Radial blur: equality by mode.
TEST(ToneAndShapeRadialBlurTest, UnknownModeThrows)
{
    SettingsEffectBlurRadial a, b;
    a.Mode = 3;
    b.Mode = 3;
    try {
        (void)(a == b);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unknown mode");
    }
    EXPECT_THROW(a.IsEqualTo(b), std::logic_error);
    // Different modes are simply different.
    b.Mode = 0;
    EXPECT_FALSE(a == b);
}

TEST(ToneAndShapeRadialBlurTest, ModesCompareTheirOwnFields)
{
    SettingsEffectBlurRadial a, b;
    b.X = 0.7;
    EXPECT_FALSE(a == b);  // mode 0: centre too
    a.Mode = 1;
    b.Mode = 1;
    EXPECT_TRUE(a == b);  // mode 1: strength and angle only
    b.Angle = 10.0;
    EXPECT_FALSE(a == b);
    a.Mode = 2;
    b.Mode = 2;
    EXPECT_TRUE(a == b);  // mode 2: the traces only
    a.Trace.push_back({1, 2});
    EXPECT_FALSE(a == b);
    b.Trace.push_back({1, 2});
    EXPECT_TRUE(a.IsEqualTo(b));
    b.Trace.back().y = 3;
    EXPECT_FALSE(a == b);
}

TEST(ToneAndShapeRadialBlurTest, Emptiness)
{
    SettingsEffectBlurRadial radial;
    EXPECT_TRUE(radial.IsEmpty());
    radial.Strength = 0.1;
    EXPECT_FALSE(radial.IsEmpty());
    radial.Mode = 2;
    EXPECT_TRUE(radial.IsEmpty());
    radial.Trace.push_back({0, 0});
    EXPECT_FALSE(radial.IsEmpty());

    SettingsEffectBlurAdaptive adaptive;
    EXPECT_FALSE(adaptive.IsEmpty());
    adaptive.Sigma = 0.00001;
    EXPECT_TRUE(adaptive.IsEmpty());

    SettingsEffectBlurBokeh bokeh;
    EXPECT_TRUE(bokeh.IsEmpty());
    bokeh.Shape.Name = "circle";
    EXPECT_TRUE(bokeh.IsEmpty());  // strength 0
    bokeh.Value4 = 0.5;
    EXPECT_FALSE(bokeh.IsEmpty());
}

TEST(ToneAndShapeTextureTest, PositionMatters)
{
    SettingsEffectTexture a, b;
    b.PosY = 0.501;
    EXPECT_FALSE(a.IsEqualTo(b));
    b.PosY = 0.5;
    b.Flip.Horizontal = true;
    EXPECT_FALSE(a == b);
    b.Flip.Horizontal = false;
    b.TEXTURE.Name = "Metal";
    EXPECT_FALSE(a == b);
}

TEST(ToneAndShapeRemappingTest, NeverEqualEvenToItsClone)
{
    const SettingsEffectRemapping remap([](int x, int y) { return std::make_pair(float(y), float(x)); });
    const std::unique_ptr<Settings> clone(remap.Clone());
    EXPECT_FALSE(remap.IsEqualTo(*clone));
    EXPECT_FALSE(remap == remap);
    EXPECT_EQ(dynamic_cast<const SettingsEffectRemapping&>(*clone).Map(1, 2), std::make_pair(2.0f, 1.0f));
    const SettingsEffectRemapping empty(SettingsEffectRemapping::MapFunction{});
    EXPECT_FALSE(empty.Map);
}

// Shape mask: the normaliser on a 200 x 100 frame.
struct NormalizerCase
{
    const char* name;
    int shape;
    double width;
    double angle;
    std::pair<double, double> position;
    std::pair<double, double> expected;
};

class ToneAndShapeNormalizerTest : public ::testing::TestWithParam<NormalizerCase>
{
};

TEST_P(ToneAndShapeNormalizerTest, MapsFramePositions)
{
    const NormalizerCase& c = GetParam();
    SettingsEffectShapeMask mask;
    mask.Shape = c.shape;
    mask.Width = c.width;
    mask.RotationAngle = c.angle;
    const SettingsEffectShapeMask::Normalizer normalize = mask.GetNormalizer({200.0, 100.0});
    const std::pair<double, double> result = normalize(c.position);
    EXPECT_NEAR(result.first, c.expected.first, 1e-12);
    EXPECT_NEAR(result.second, c.expected.second, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Frame200x100, ToneAndShapeNormalizerTest,
    ::testing::Values(NormalizerCase{"Centre", 1, 0.5, 0.0, {100, 50}, {0, 0}},
                      NormalizerCase{"RightHalfAxis", 1, 0.5, 0.0, {150, 50}, {1, 0}},
                      NormalizerCase{"LowerHalfAxis", 1, 0.5, 0.0, {100, 75}, {0, 1}},
                      NormalizerCase{"Turned90", 1, 0.5, 90.0, {100, 75}, {0.5, 0}},
                      NormalizerCase{"Turned90Right", 1, 0.5, 90.0, {150, 50}, {0, -2}},
                      NormalizerCase{"Corner", 1, 0.5, 0.0, {0, 0}, {-2, -2}},
                      NormalizerCase{"WidthOnlySmallerSide", 0, 0.5, 0.0, {125, 50}, {1, 0}},
                      NormalizerCase{"WidthOnlySmallerSideVertical", 0, 0.5, 0.0, {100, 75}, {0, 1}},
                      NormalizerCase{"SquareSmallerSide", 2, 0.5, 0.0, {75, 25}, {-1, -1}},
                      NormalizerCase{"Rectangle", 3, 0.5, 0.0, {150, 75}, {1, 1}}),
    [](const ::testing::TestParamInfo<NormalizerCase>& info) { return std::string(info.param.name); });

TEST(ToneAndShapeMaskTest, WidthOnlyShapes)
{
    SettingsEffectShapeMask mask;
    for (int shape : {0, 2})
        EXPECT_TRUE((mask.Shape = shape, mask.IsWidthOnly())) << shape;
    for (int shape : {1, 3, 4})
        EXPECT_FALSE((mask.Shape = shape, mask.IsWidthOnly())) << shape;
}

TEST(ToneAndShapeMaskTest, DefaultIsNeitherBackgroundNorForegroundOnly)
{
    const SettingsEffectShapeMask mask;
    EXPECT_FALSE(mask.IsBackgroundOnly());
    EXPECT_FALSE(mask.IsForegroundOnly());
}

TEST(ToneAndShapeMaskTest, CoverageOfEllipsesAndRectangles)
{
    SettingsEffectShapeMask mask;
    mask.Width = 1.5;
    mask.Height = 1.5;
    mask.Shape = 1;
    EXPECT_TRUE(mask.IsForegroundOnly());  // corners at radius 0.943
    mask.Shape = 3;
    EXPECT_FALSE(mask.IsForegroundOnly());  // 0.667 exceeds 0.5
    mask.Width = 3.0;
    mask.Height = 3.0;
    for (int shape : {0, 1, 2, 3})
        EXPECT_TRUE((mask.Shape = shape, mask.IsForegroundOnly())) << shape;
    mask.Shape = 4;
    EXPECT_FALSE(mask.IsForegroundOnly());
}

TEST(ToneAndShapeMaskTest, TurnedRectangleCoverage)
{
    SettingsEffectShapeMask mask;
    mask.Shape = 3;
    mask.Width = 2.5;
    mask.Height = 2.5;
    EXPECT_TRUE(mask.IsForegroundOnly());
    mask.RotationAngle = 45.0;  // a corner at 0.707 of the half-diagonal reaches 0.566 > 0.5
    EXPECT_FALSE(mask.IsForegroundOnly());
}

TEST(ToneAndShapeMaskTest, EqualForegroundAndBackground)
{
    SettingsEffectShapeMask mask;
    mask.Foreground = 17;
    mask.Background = 17;
    EXPECT_TRUE(mask.IsBackgroundOnly());
    EXPECT_TRUE(mask.IsForegroundOnly());
}

TEST(ToneAndShapeMaskTest, TinySizesAreBackgroundOnly)
{
    SettingsEffectShapeMask mask;
    mask.Width = 0.00001;
    EXPECT_TRUE(mask.IsBackgroundOnly());
    mask.Width = 0.5;
    mask.Height = -1.0;
    EXPECT_TRUE(mask.IsBackgroundOnly());
    mask.Height = 0.00002;
    EXPECT_FALSE(mask.IsBackgroundOnly());
}

TEST(ToneAndShapeMaskTest, PairAbsCheck)
{
    EXPECT_TRUE(pair_abs_check({0.5, -0.5}));
    EXPECT_TRUE(pair_abs_check({0.0, 0.0}));
    EXPECT_FALSE(pair_abs_check({0.50001, 0.0}));
    EXPECT_FALSE(pair_abs_check({0.0, -0.6}));
    EXPECT_FALSE(pair_abs_check({NAN, 0.0}));
}

TEST(ToneAndShapeMaskTest, TiltShiftHelpers)
{
    SettingsEffectTiltShift a, b;
    EXPECT_FALSE(a.IsEmpty());
    b.BLUR = 0;
    b.Mask.Width = 2.0;
    EXPECT_TRUE(a.IsAlphaEqual(a));
    EXPECT_FALSE(a.IsAlphaEqual(b));
    EXPECT_FALSE(a.IsBlurEqual(b));
    EXPECT_TRUE(b.IsEmpty());  // BLUR and SHARPEN 0, whatever the mask
    b.SHARPEN = 10;
    EXPECT_FALSE(b.IsEmpty());
    b.Mask.Width = 3.0;
    b.Mask.Height = 3.0;
    EXPECT_TRUE(b.IsEmpty());  // the mask covers the frame
    b.Mask = a.Mask;
    b.BLUR = a.BLUR;
    b.SHARPEN = a.SHARPEN;
    EXPECT_TRUE(a.IsBlurEqual(b));
    EXPECT_TRUE(a.IsEqualTo(b));
}

TEST(ToneAndShapeMaskTest, VignetteEmptiness)
{
    SettingsEffectVignette vignette;
    EXPECT_FALSE(vignette.IsEmpty());
    vignette.Mask.Background = vignette.Mask.Foreground;
    EXPECT_TRUE(vignette.IsEmpty());
}

// The neural bases.
TEST(ToneAndShapeNeuralTest, BaseSettingsNeural)
{
    BaseSettingsNeural settings;
    EXPECT_FALSE(settings.IsValid());
    EXPECT_EQ(settings.GetModelPath("DeepDenoiser"), "/DeepDenoiser.dat");
    settings.modelPath = "/m";
    EXPECT_TRUE(settings.IsValid());
    EXPECT_EQ(settings.GetModelPath("DeepDenoiser"), "/m/DeepDenoiser.dat");

    const BaseSettingsNeural fromPath(std::string("/m"));
    EXPECT_EQ(fromPath.modelPath, "/m");
    EXPECT_TRUE(fromPath == settings);
    EXPECT_TRUE(fromPath.IsEqualTo(settings));
    EXPECT_FALSE(fromPath == BaseSettingsNeural("/m/"));
}

// A complete object of the model class: the path of the virtual base set after construction.
BaseSettingsDeepNeuralModel Model(int width, int height, int channels, const std::string& path)
{
    BaseSettingsDeepNeuralModel model(width, height, channels);
    model.modelPath = path;
    return model;
}

TEST(ToneAndShapeNeuralTest, DeepNeuralModelValidity)
{
    const BaseSettingsDeepNeuralModel bare(256, 256, 3);
    EXPECT_EQ(bare.width, 256);
    EXPECT_EQ(bare.height, 256);
    EXPECT_EQ(bare.channels, 3);
    EXPECT_TRUE(bare.modelFlag);
    EXPECT_TRUE(bare.modelPath.empty());
    EXPECT_FALSE(bare.IsValid());

    EXPECT_TRUE(Model(256, 256, 3, "/m").IsValid());
    EXPECT_FALSE(Model(256, 0, 3, "/m").IsValid());
    EXPECT_FALSE(Model(0, 256, 3, "/m").IsValid());
    EXPECT_FALSE(Model(256, 256, 0, "/m").IsValid());
    EXPECT_TRUE(Model(-1, 2, 1, "/m").IsValid());
}

TEST(ToneAndShapeNeuralTest, DeepNeuralModelEquality)
{
    const BaseSettingsDeepNeuralModel a = Model(256, 256, 3, "/m");
    EXPECT_TRUE(a == Model(256, 256, 3, "/m"));
    EXPECT_FALSE(a == Model(256, 256, 1, "/m"));
    EXPECT_FALSE(a == Model(256, 128, 3, "/m"));
    EXPECT_FALSE(a == Model(256, 256, 3, "/n"));
    BaseSettingsDeepNeuralModel b = a;
    b.modelFlag = false;
    EXPECT_FALSE(a == b);
}

TEST(ToneAndShapeNeuralTest, DeepNeuralModelAnswersAsTheNeuralBase)
{
    const BaseSettingsDeepNeuralModel a = Model(256, 256, 3, "/m");
    const Settings& base = a;
    EXPECT_EQ(base.GetClassId(), "BASE_NEURAL");
    EXPECT_EQ(&base.GetClassId(), &BaseSettingsNeural::CLASS_ID);

    // The clone carries the path alone.
    const std::unique_ptr<Settings> clone(base.Clone());
    EXPECT_EQ(typeid(*clone), typeid(BaseSettingsNeural));
    EXPECT_EQ(dynamic_cast<const BaseSettingsNeural&>(*clone).modelPath, "/m");

    // Comparison of the paths alone.
    EXPECT_TRUE(base.IsEqualTo(Model(1, 1, 1, "/m")));
    EXPECT_FALSE(base.IsEqualTo(Model(256, 256, 3, "/n")));
    EXPECT_TRUE(base.IsEqualTo(BaseSettingsNeural("/m")));
    EXPECT_THROW(base.IsEqualTo(SettingsEffectSepia()), std::bad_cast);
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
