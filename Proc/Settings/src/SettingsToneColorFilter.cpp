// The tone, colour and filter settings classes, their identifiers in the order of
// definition of.
#include <PictureParams/SettingsEffectAcid.h>
#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectBlendPalette.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectColoredGlass.h>
#include <PictureParams/SettingsEffectCompose.h>
#include <PictureParams/SettingsEffectCreateVideo.h>
#include <PictureParams/SettingsEffectCustom.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectDetailsEnhanceEx.h>
#include <PictureParams/SettingsEffectEmpty.h>
#include <PictureParams/SettingsEffectGradient.h>
#include <PictureParams/SettingsEffectGradientPosterize.h>
#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectGuidedFilter.h>
#include <PictureParams/SettingsEffectHistogram.h>
#include <PictureParams/SettingsEffectInverseDiffusion.h>
#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectPixelate.h>
#include <PictureParams/SettingsEffectReduceLocalLuma.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>
#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectShade.h>
#include <PictureParams/SettingsEffectSketch.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include "SettingsClassMacros.h"

#include <cmath>

namespace Zelbor {
namespace Proc {

// Pairs settings classes with their identifier strings through one macro and, through a second,
// gives them an IsEqualTo that checks the class of the other object before operator== decides. Two
// classes break the pattern: SettingsEffectDetailsEnhanceEx gets just its CLASS_ID here, and
// SettingsEffectInverseDiffusion has no IsEqualTo line. The operator== bodies written out here sit
// below the macro lines of their class and settle which fields count, which need a tolerance and
// which are left out. A field added to one of those classes stays invisible to comparison until it
// is added to that body too.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectAcid, "EFFECT_ACID")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectAcid)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectAutoEnhance, "EFFECT_AUTO_ENHANCE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectAutoEnhance)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBalanceLuma, "EFFECT_BALANCE_LUMA")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBalanceLuma)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBiColorToning, "EFFECT_BI_COLOR_TONING")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBiColorToning)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBlackWhite, "EFFECT_BLACK_WHITE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBlackWhite)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBlendPalette, "EFFECT_BLEND_PALETTE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBlendPalette)

bool SettingsEffectBlendPalette::operator==(const SettingsEffectBlendPalette& other) const
{
    // Same number of entries and every (index, colour) pair equal, in index order.
    return Palette == other.Palette && OffsetX == other.OffsetX && OffsetY == other.OffsetY &&
           Opacity == other.Opacity;
}

// None of the classes from here down to SettingsEffectEmpty has its operator== written out in this
// stretch, yet the IsEqualTo line of each depends on one. Changing or removing that operator
// therefore changes what IsEqualTo answers as well.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectCharcoal, "EFFECT_CHARCOAL")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectCharcoal)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectCLAHE, "EFFECT_CLAHE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectCLAHE)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectColorBalanceAuto, "EFFECT_COLOR_BALANCE_AUTO")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectColorBalanceAuto)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectColoredGlass, "EFFECT_COLORED_GLASS")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectColoredGlass)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectColorReduce, "EFFECT_COLOR_REDUCE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectColorReduce)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectCompose, "EFFECT_COMPOSE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectCompose)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectCreateVideo, "EFFECT_CREATE_VIDEO")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectCreateVideo)

// operator== is always false, so IsEqualTo is false after the class check.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectCustom, "EFFECT_CUSTOM")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectCustom)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectDetailsEnhance, "EFFECT_DETAILS")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectDetailsEnhance)

const std::string SettingsEffectDetailsEnhanceEx::CLASS_ID = "EFFECT_DETAILS_EX";

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectEmpty, "EFFECT_EMPTY")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectEmpty)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectGradient, "EFFECT_GRADIENT")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectGradient)

bool SettingsEffectGradient::operator==(const SettingsEffectGradient& other) const
{
    // Same number of entries and every (position, colour) pair equal, in position order.
    return GRADIENTS == other.GRADIENTS;
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectGradientPosterize, "EFFECT_GRADIENT_POSTERIZE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectGradientPosterize)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectGrayscale, "EFFECT_GRAYSCALE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectGrayscale)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectGuidedFilter, "EFFECT_GUIDED_FILTER")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectGuidedFilter)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectHistogram, "EFFECT_HISTOGRAM")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectHistogram)

// IsEqualTo is deliberately not overridden.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectInverseDiffusion, "EFFECT_INVERSE_DIFFUSION")

bool SettingsEffectInverseDiffusion::operator==(const SettingsEffectInverseDiffusion& other) const
{
    // These two fields count whatever the algorithm is. Algorithm is compared exactly because it
    // selects the rule below, while Amplitude is allowed a small difference.
    if (Algorithm != other.Algorithm || !IsNear(Amplitude, other.Amplitude))
        return false;
    // Both sides hold the same Algorithm by now, so testing one of them is enough. Algorithm 0
    // leaves Edge, Alpha and Sigma out: two objects with Algorithm 0, equal Amplitude and Sigma 1
    // against 2 are equal, while the same pair with Algorithm 1 is not.
    if (Algorithm == 0)
        return true;
    // Reached only for a nonzero Algorithm, where all three values must be near. A new algorithm
    // number falls into this branch unless it gets a case of its own above.
    return IsNear(Edge, other.Edge) && IsNear(Alpha, other.Alpha) && IsNear(Sigma, other.Sigma);
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectMorphology, "EFFECT_MORPHOLOGY")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectMorphology)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectPixelate, "EFFECT_PIXELATE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectPixelate)

bool SettingsEffectPixelate::operator==(const SettingsEffectPixelate& other) const
{
    // Strictly near: a difference of exactly 1e-5 is a difference.
    return std::fabs(Strength - other.Strength) < EPSILON && MethodDownscale == other.MethodDownscale &&
           MethodUpscale == other.MethodUpscale;
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectReduceLocalLuma, "EFFECT_REDUCE_LOCAL_LUMA")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectReduceLocalLuma)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectReplaceChroma, "EFFECT_REPLACE_CHROMA")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectReplaceChroma)

bool SettingsEffectReplaceChroma::operator==(const SettingsEffectReplaceChroma& other) const
{
    // Every field listed counts in every mode: a different SampleX or KeyColor makes the objects
    // unequal whatever UseColorDistance says, unlike the inverse diffusion comparison, which skips
    // fields by mode. Just the two radii get a tolerance; the rest must match exactly, so a
    // rounding change in a computed radius is forgiven but a mask limit off by one is not.
    return ReplacementColor == other.ReplacementColor && KeyColor == other.KeyColor &&
           BlendOpacity == other.BlendOpacity && MaskLow == other.MaskLow && MaskHigh == other.MaskHigh &&
           IsNear(OuterRadius, other.OuterRadius) && IsNear(InnerRadius, other.InnerRadius) &&
           UseColorDistance == other.UseColorDistance && KeepLuma == other.KeepLuma &&
           MatchBrightness == other.MatchBrightness && SampleX == other.SampleX && SampleY == other.SampleY;
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectSepia, "EFFECT_SEPIA")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectSepia)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectShade, "EFFECT_SHADE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectShade)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectSketch, "EFFECT_SKETCH")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectSketch)

SettingsEffectSketch::SettingsEffectSketch()
    : NOISE(100, 0), Compose(SettingsEffectCompose::OPERATOR_COLOR_DODGE)
{
    // The nested objects are already built when this body runs, so these assignments replace
    // whatever their own constructors chose. A default sketch therefore keeps these values even if
    // the defaults of the nested classes change, while nested fields not named here follow those
    // classes. Color is not set here either and keeps its own initial value.
    MOTION.Mode = 1;
    MOTION.X = 0.5;
    MOTION.Y = 0.5;
    MOTION.Strength = 0.1;
    MOTION.Angle = 135.0;
    // Radius and Sigma both start at 3 but are independent: changing one does not move the other.
    // Comparison treats them differently too, Radius exactly and Sigma with a tolerance.
    CHARCOAL.Radius = 3;
    CHARCOAL.Sigma = 3.0;
}

// Compares the nested settings unevenly: NOISE and MOTION through their own operator==, but
// CHARCOAL and Compose by chosen fields only.
bool SettingsEffectSketch::operator==(const SettingsEffectSketch& other) const
{
    // From Compose only Operator counts, and from CHARCOAL only Radius and Sigma, so two sketches
    // that differ in another field of these parts are still equal. If the sketch starts to depend
    // on such a field, it has to be added here, or a changed setting will look unchanged to
    // callers.
    return Color == other.Color && NOISE == other.NOISE && MOTION == other.MOTION &&
           CHARCOAL.Radius == other.CHARCOAL.Radius && IsNear(CHARCOAL.Sigma, other.CHARCOAL.Sigma) &&
           Compose.Operator == other.Compose.Operator;
}

// The identifiers are spelled out by hand and cannot be derived from the class name:
// SettingsEffectWhiteBalance at the end of this list uses EFFECT_WHITE_BALANCE_RUDID, and
// SettingsEffectDetailsEnhance uses EFFECT_DETAILS. Search for the literal string when tracing an
// identifier back to its class.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectSplitToning, "EFFECT_SPLIT_TONING")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectSplitToning)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectTintTemperature, "EFFECT_TINT_TEMPERATURE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectTintTemperature)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectVibrance, "EFFECT_VIBRANCE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectVibrance)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectWhiteBalance, "EFFECT_WHITE_BALANCE_RUDID")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectWhiteBalance)

}  // namespace Proc
}  // namespace Zelbor
