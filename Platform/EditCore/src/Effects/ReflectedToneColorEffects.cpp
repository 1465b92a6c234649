/*
 * Declares twenty settings types, among them tone, colour and stylising effects, to the reflection
 * layer in one run during static initialisation. For each type a builder collects keys with
 * pointers to members, Build closes the description, and DeclareReflected takes it together with
 * the type's traits. The descriptions are separate, so one key, such as Radius or Strength, can
 * serve several types. Four types also pass a factory lambda that builds the starting object from
 * constructor arguments, and four pass explicit traits. The calls share no local state, so a new
 * type is simply one more call before the return.
 */
#include "Effects/EffectDeclaration.h"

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
#include <PictureParams/SettingsEffectDetailsEnhance.h>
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

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

namespace {

bool DeclareToneColorEffects()
{
    using namespace Proc;

    // The settings class is named in DeclareReflected, in the builder and in each member pointer.
    // All of these must name the same class when a block is copied for a new effect.
    DeclareReflected<SettingsEffectBiColorToning>(
        ReflectionBuilder<SettingsEffectBiColorToning>()
            .Add("ColorFirst", &SettingsEffectBiColorToning::ColorFirst)
            .Add("ColorSecond", &SettingsEffectBiColorToning::ColorSecond)
            .Build(),
        EffectTraits());
    // Explicit traits, with the first flag set and the second cleared, as for grayscale, sepia and
    // split toning below. The values are matched by position, and two swapped booleans would still
    // compile, so keep the order in mind when changing them.
    DeclareReflected<SettingsEffectBlackWhite>(ReflectionBuilder<SettingsEffectBlackWhite>()
                                                   .Add("Threshold", &SettingsEffectBlackWhite::Threshold)
                                                   .Add("ColorDark", &SettingsEffectBlackWhite::ColorDark)
                                                   .Add("ColorLight", &SettingsEffectBlackWhite::ColorLight)
                                                   .Build(),
                                               EffectTraits{true, false});
    // The starting object is given an empty palette map and nothing else, so the opacity and both
    // offsets begin with whatever the constructor chooses for them.
    DeclareReflected<SettingsEffectBlendPalette>(
        ReflectionBuilder<SettingsEffectBlendPalette>()
            .Add("Palette", &SettingsEffectBlendPalette::Palette)
            .Add("Opacity", &SettingsEffectBlendPalette::Opacity)
            .Add("OffsetX", &SettingsEffectBlendPalette::OffsetX)
            .Add("OffsetY", &SettingsEffectBlendPalette::OffsetY)
            .Build(),
        EffectTraits(),
        [] { return Proc::SettingsEffectBlendPalette(Proc::SettingsEffectBlendPalette::PaletteMap()); });
    DeclareReflected<SettingsEffectCLAHE>(
        ReflectionBuilder<SettingsEffectCLAHE>().Add("ClipLimit", &SettingsEffectCLAHE::ClipLimit).Build(),
        EffectTraits());
    // The whole GRADIENTS member goes under one key, so Add has to support its type as a unit;
    // nothing inside it has a key of its own here.
    DeclareReflected<SettingsEffectGradient>(ReflectionBuilder<SettingsEffectGradient>()
                                                 .Add("GRADIENTS", &SettingsEffectGradient::GRADIENTS)
                                                 .Build(),
                                             EffectTraits());
    // ColorsNumber is the only field described. Any other field of this class takes no part in
    // reflection until it gets an Add here.
    DeclareReflected<SettingsEffectGradientPosterize>(
        ReflectionBuilder<SettingsEffectGradientPosterize>()
            .Add("ColorsNumber", &SettingsEffectGradientPosterize::ColorsNumber)
            .Build(),
        EffectTraits());
    // The factory names the method outright, so a fresh object is constructed with METHOD_AVERAGE,
    // and the Method key is the way to change it afterwards. Another enumerator here would change
    // the starting point for everything that uses the factory.
    DeclareReflected<SettingsEffectGrayscale>(
        ReflectionBuilder<SettingsEffectGrayscale>().Add("Method", &SettingsEffectGrayscale::Method).Build(),
        EffectTraits{true, false},
        [] { return Proc::SettingsEffectGrayscale(Proc::SettingsEffectGrayscale::METHOD_AVERAGE); });
    DeclareReflected<SettingsEffectHistogram>(ReflectionBuilder<SettingsEffectHistogram>()
                                                  .Add("Width", &SettingsEffectHistogram::Width)
                                                  .Add("Height", &SettingsEffectHistogram::Height)
                                                  .Add("ExtraHeight", &SettingsEffectHistogram::ExtraHeight)
                                                  .Add("SplineKnots", &SettingsEffectHistogram::SplineKnots)
                                                  .Add("Mode", &SettingsEffectHistogram::Mode)
                                                  .Add("Mask", &SettingsEffectHistogram::Mask)
                                                  .Build(),
                                              EffectTraits());
    DeclareReflected<SettingsEffectSepia>(
        ReflectionBuilder<SettingsEffectSepia>().Add("Threshold", &SettingsEffectSepia::Threshold).Build(),
        EffectTraits{true, false});
    // The keys equal those of SettingsEffectBiColorToning above, yet the two declarations are
    // independent: each builder belongs to its own class, and the traits differ. A field added to
    // one has to be added to the other separately if both need it.
    DeclareReflected<SettingsEffectSplitToning>(
        ReflectionBuilder<SettingsEffectSplitToning>()
            .Add("ColorFirst", &SettingsEffectSplitToning::ColorFirst)
            .Add("ColorSecond", &SettingsEffectSplitToning::ColorSecond)
            .Build(),
        EffectTraits{true, false});

    DeclareReflected<SettingsEffectAcid>(ReflectionBuilder<SettingsEffectAcid>()
                                             .Add("Radius", &SettingsEffectAcid::Radius)
                                             .Add("Sigma", &SettingsEffectAcid::Sigma)
                                             .Build(),
                                         EffectTraits());
    // The same two keys as for SettingsEffectAcid, written out again because a pointer to member
    // names a field of one particular class.
    DeclareReflected<SettingsEffectCharcoal>(ReflectionBuilder<SettingsEffectCharcoal>()
                                                 .Add("Radius", &SettingsEffectCharcoal::Radius)
                                                 .Add("Sigma", &SettingsEffectCharcoal::Sigma)
                                                 .Build(),
                                             EffectTraits());
    DeclareReflected<SettingsEffectColoredGlass>(ReflectionBuilder<SettingsEffectColoredGlass>()
                                                     .Add("Color", &SettingsEffectColoredGlass::Color)
                                                     .Add("Strength", &SettingsEffectColoredGlass::Strength)
                                                     .Build(),
                                                 EffectTraits());
    // OPERATOR_OVER is handed to the constructor, so an object from this factory is built with
    // that operator until the Operator field is set to something else.
    DeclareReflected<SettingsEffectCompose>(
        ReflectionBuilder<SettingsEffectCompose>().Add("Operator", &SettingsEffectCompose::Operator).Build(),
        EffectTraits(),
        [] { return Proc::SettingsEffectCompose(Proc::SettingsEffectCompose::OPERATOR_OVER); });
    DeclareReflected<SettingsEffectCreateVideo>(ReflectionBuilder<SettingsEffectCreateVideo>()
                                                    .Add("Width", &SettingsEffectCreateVideo::Width)
                                                    .Add("Height", &SettingsEffectCreateVideo::Height)
                                                    .Add("Color", &SettingsEffectCreateVideo::Color)
                                                    .Build(),
                                                EffectTraits());
    DeclareReflected<SettingsEffectGuidedFilter>(ReflectionBuilder<SettingsEffectGuidedFilter>()
                                                     .Add("Radius", &SettingsEffectGuidedFilter::Radius)
                                                     .Add("Option", &SettingsEffectGuidedFilter::Option)
                                                     .Add("Eps", &SettingsEffectGuidedFilter::Eps)
                                                     .Build(),
                                                 EffectTraits());
    DeclareReflected<SettingsEffectMorphology>(ReflectionBuilder<SettingsEffectMorphology>()
                                                   .Add("Operation", &SettingsEffectMorphology::Operation)
                                                   .Add("Size", &SettingsEffectMorphology::Size)
                                                   .Add("Kernel", &SettingsEffectMorphology::Kernel)
                                                   .Add("Iterations", &SettingsEffectMorphology::Iterations)
                                                   .Build(),
                                               EffectTraits(), [] {
                                                   // The enumerators take the first and third positions
                                                   // and the zeros the second and fourth. Both zeros
                                                   // are plain numbers, so if they are ever given
                                                   // different values, the compiler will not notice a
                                                   // swap. The starting object asks for no operation
                                                   // and a rectangular kernel until its fields are set.
                                                   return Proc::SettingsEffectMorphology(
                                                       Proc::SettingsEffectMorphology::OPERATION_NONE, 0,
                                                       Proc::SettingsEffectMorphology::KERNEL_RECT, 0);
                                               });
    // The two scaling directions have a key each, so one method can be changed without touching
    // the other.
    DeclareReflected<SettingsEffectPixelate>(
        ReflectionBuilder<SettingsEffectPixelate>()
            .Add("Strength", &SettingsEffectPixelate::Strength)
            .Add("MethodDownscale", &SettingsEffectPixelate::MethodDownscale)
            .Add("MethodUpscale", &SettingsEffectPixelate::MethodUpscale)
            .Build(),
        EffectTraits());
    DeclareReflected<SettingsEffectShade>(ReflectionBuilder<SettingsEffectShade>()
                                              .Add("Flag", &SettingsEffectShade::Flag)
                                              .Add("Value1", &SettingsEffectShade::Value1)
                                              .Add("Value2", &SettingsEffectShade::Value2)
                                              .Build(),
                                          EffectTraits());
    // NOISE, MOTION, CHARCOAL and Compose are added whole, so the description has five keys and
    // none from inside these members. Lifting nested fields out with lambdas would instead place
    // their keys beside Color, where equal names could collide.
    DeclareReflected<SettingsEffectSketch>(ReflectionBuilder<SettingsEffectSketch>()
                                               .Add("Color", &SettingsEffectSketch::Color)
                                               .Add("NOISE", &SettingsEffectSketch::NOISE)
                                               .Add("MOTION", &SettingsEffectSketch::MOTION)
                                               .Add("CHARCOAL", &SettingsEffectSketch::CHARCOAL)
                                               .Add("Compose", &SettingsEffectSketch::Compose)
                                               .Build(),
                                           EffectTraits());
    // The result is constant and only gives the initialiser below a value. An exception thrown by
    // one of the calls above would leave a static initialiser, which ends the program through
    // std::terminate.
    return true;
}

// Initialising this constant makes the twenty declarations run once, in the order written. The
// function should have no second caller, since that would declare the same types again.
const bool TONE_COLOR_EFFECTS_DECLARED = DeclareToneColorEffects();

}  // namespace

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
