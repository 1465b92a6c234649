/*
 * Declares eleven blur, mask, texture and tiling settings types to the reflection layer during
 * static initialisation. Plain fields are added as pointers to members; fields nested in another
 * member are added as lambdas returning a reference, so that they appear among the type's own
 * keys. Three of the declarations share one helper that adds the shape-mask fields, each time with
 * a different accessor for reaching the mask. A declaration ends with the type's traits and, where
 * a starting object is built from constructor arguments, a factory lambda.
 */
#include "Effects/EffectDeclaration.h"

#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectBlurMotion.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectCutter.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectStitcher.h>
#include <PictureParams/SettingsEffectTexture.h>
#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>
#include <PictureParams/SettingsEffectVignette.h>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

namespace {

// The shape-mask fields, reached through mask(settings); the classes built on a shape mask write them
// among their own fields, under the shape mask's names.
template <class P, class Mask>
ReflectionBuilder<P>& AddShapeMask(ReflectionBuilder<P>& builder, Mask mask)
{
    using Proc::SettingsEffectShapeMask;
    // Each lambda captures the accessor by value, because the lambdas may outlive this call and a
    // captured reference to the parameter would then dangle. They return references, so the field
    // types must match exactly: an enum field would not bind to int&. The template keyword is
    // needed because the builder's type depends on P. With the vignette's accessor the key X leads
    // to mask(s).X and so to s.Mask.X; with the mask's own accessor it leads to s.X. A class using
    // this helper must not reuse one of these twelve keys for a field of its own.
    return builder.template Add<int>("Shape", [mask](P& s) -> int& { return mask(s).Shape; })
        .template Add<int>("ThresholdMode", [mask](P& s) -> int& { return mask(s).ThresholdMode; })
        .template Add<double>("X", [mask](P& s) -> double& { return mask(s).X; })
        .template Add<double>("Y", [mask](P& s) -> double& { return mask(s).Y; })
        .template Add<double>("Width", [mask](P& s) -> double& { return mask(s).Width; })
        .template Add<double>("Height", [mask](P& s) -> double& { return mask(s).Height; })
        .template Add<double>("Threshold", [mask](P& s) -> double& { return mask(s).Threshold; })
        .template Add<double>("RotationAngle", [mask](P& s) -> double& { return mask(s).RotationAngle; })
        .template Add<std::uint8_t>("Foreground",
                                    [mask](P& s) -> std::uint8_t& { return mask(s).Foreground; })
        .template Add<std::uint8_t>("Background",
                                    [mask](P& s) -> std::uint8_t& { return mask(s).Background; })
        .template Add<double>("ForegroundTilt", [mask](P& s) -> double& { return mask(s).ForegroundTilt; })
        .template Add<double>("BackgroundTilt", [mask](P& s) -> double& { return mask(s).BackgroundTilt; });
}

}  // namespace

namespace {

bool DeclareShapeBlurEffects()
{
    using namespace Proc;

    // The builder is a named variable because AddShapeMask takes it by non-const reference, to
    // which a temporary will not bind. The builders written inline further down need no such
    // variable.
    ReflectionBuilder<SettingsEffectShapeMask> shapeMask;
    // The settings object is itself the mask here, so the accessor returns its argument. The
    // explicit reference return type matters: with a deduced one the lambda would return a copy,
    // and a field of that copy would not bind to the references the helper's lambdas return.
    DeclareReflected<SettingsEffectShapeMask>(
        AddShapeMask(shapeMask, [](SettingsEffectShapeMask& s) -> SettingsEffectShapeMask& { return s; })
            .Build(),
        EffectTraits());

    ReflectionBuilder<SettingsEffectTiltShift> tiltShift;
    // The twelve mask keys and two of its own make fourteen. BLUR and SHARPEN are each added whole
    // under a single key, unlike Mask, which gets no key of its own and appears only through its
    // fields.
    DeclareReflected<SettingsEffectTiltShift>(
        AddShapeMask(tiltShift, [](SettingsEffectTiltShift& s) -> SettingsEffectShapeMask& { return s.Mask; })
            .Add("BLUR", &SettingsEffectTiltShift::BLUR)
            .Add("SHARPEN", &SettingsEffectTiltShift::SHARPEN)
            .Build(),
        EffectTraits());

    ReflectionBuilder<SettingsEffectVignette> vignette;
    // The key and the member name differ: the colour is declared as effectVignetteColor but held
    // in Color. The two are independent, so renaming the member leaves the key as it is.
    DeclareReflected<SettingsEffectVignette>(
        AddShapeMask(vignette, [](SettingsEffectVignette& s) -> SettingsEffectShapeMask& { return s.Mask; })
            .Add("effectVignetteColor", &SettingsEffectVignette::Color)
            .Build(),
        EffectTraits());

    DeclareReflected<SettingsEffectBlurAdaptive>(
        ReflectionBuilder<SettingsEffectBlurAdaptive>()
            .Add("Radius", &SettingsEffectBlurAdaptive::Radius)
            .Add("Sigma", &SettingsEffectBlurAdaptive::Sigma)
            .Build(),
        // It takes about twenty times a quick per-pixel effect with the radius of the denoise presets.
        EffectTraits::Spatial([](Proc::Settings& settings, double factor) {
            // The callback receives the base type, so the cast holds only when the object really
            // is a SettingsEffectBlurAdaptive; static_cast does not check this. It changes the
            // object in place and leaves Sigma alone. A Radius of 4 with a factor of 0.5 becomes
            // 2, and a second call with 0.5 makes it 1, so repeated calls accumulate.
            static_cast<SettingsEffectBlurAdaptive&>(settings).Radius *= factor;
        }).WithCost(20.0));
    DeclareReflected<SettingsEffectBlurMotion>(ReflectionBuilder<SettingsEffectBlurMotion>()
                                                   .Add("Mode", &SettingsEffectBlurMotion::Mode)
                                                   .Add("Value1", &SettingsEffectBlurMotion::Value1)
                                                   .Add("Value2", &SettingsEffectBlurMotion::Value2)
                                                   .Build(),
                                               EffectTraits());
    DeclareReflected<SettingsEffectBlurRadial>(ReflectionBuilder<SettingsEffectBlurRadial>()
                                                   .Add("Mode", &SettingsEffectBlurRadial::Mode)
                                                   .Add("X", &SettingsEffectBlurRadial::X)
                                                   .Add("Y", &SettingsEffectBlurRadial::Y)
                                                   .Add("Strength", &SettingsEffectBlurRadial::Strength)
                                                   .Add("Angle", &SettingsEffectBlurRadial::Angle)
                                                   .Add("Trace", &SettingsEffectBlurRadial::Trace)
                                                   .Build(),
                                               EffectTraits());
    // The seven values have a key each and are listed one by one. A further value in the class
    // stays out of the description until an Add is written for it.
    DeclareReflected<SettingsEffectBlurBokeh>(ReflectionBuilder<SettingsEffectBlurBokeh>()
                                                  .Add("Shape", &SettingsEffectBlurBokeh::Shape)
                                                  .Add("Value1", &SettingsEffectBlurBokeh::Value1)
                                                  .Add("Value2", &SettingsEffectBlurBokeh::Value2)
                                                  .Add("Value3", &SettingsEffectBlurBokeh::Value3)
                                                  .Add("Value4", &SettingsEffectBlurBokeh::Value4)
                                                  .Add("Value5", &SettingsEffectBlurBokeh::Value5)
                                                  .Add("Value6", &SettingsEffectBlurBokeh::Value6)
                                                  .Add("Value7", &SettingsEffectBlurBokeh::Value7)
                                                  .Build(),
                                              EffectTraits());
    // The texture declaration below reaches fields of the same three names through its TEXTURE
    // member, but under other keys: Name is keyed as Name here and as TEXTURE there.
    DeclareReflected<SettingsEffectVideoGenerator>(ReflectionBuilder<SettingsEffectVideoGenerator>()
                                                       .Add("Prefix", &SettingsEffectVideoGenerator::Prefix)
                                                       .Add("Name", &SettingsEffectVideoGenerator::Name)
                                                       .Add("Folder", &SettingsEffectVideoGenerator::Folder)
                                                       .Build(),
                                                   EffectTraits());
    // The texture under the keys of the preset files: the picture name as TEXTURE, the embedded flip and
    // transpose as their own keys.
    DeclareReflected<SettingsEffectTexture>(
        ReflectionBuilder<SettingsEffectTexture>()
            .Add("ResizeMode", &SettingsEffectTexture::ResizeMode)
            .Add<std::string>("TEXTURE",
                              [](SettingsEffectTexture& s) -> std::string& { return s.TEXTURE.Name; })
            .Add<SettingsEffectVideoGenerator::PrefixType>(
                "TexturePrefix",
                [](SettingsEffectTexture& s) -> SettingsEffectVideoGenerator::PrefixType& {
                    // Prefix sits one level down, inside TEXTURE, and a pointer to member cannot
                    // address a nested field, so a lambda does it. Returning a reference hands out
                    // the stored field, so a write through it changes s and not a copy.
                    return s.TEXTURE.Prefix;
                })
            .Add<std::string>("TextureFolder",
                              [](SettingsEffectTexture& s) -> std::string& { return s.TEXTURE.Folder; })
            .Add("Alpha", &SettingsEffectTexture::Alpha)
            .Add<bool>("effectFlipHoriz", [](SettingsEffectTexture& s) -> bool& { return s.Flip.Horizontal; })
            .Add<bool>("effectFlipVert", [](SettingsEffectTexture& s) -> bool& { return s.Flip.Vertical; })
            .Add<int>("effectTransposeAngle",
                      [](SettingsEffectTexture& s) -> int& { return s.Transpose.Angle; })
            .Add("PosX", &SettingsEffectTexture::PosX)
            .Add("PosY", &SettingsEffectTexture::PosY)
            .Build(),
        EffectTraits());
    // The factory passes four zeros although six fields are declared, so the constructor itself
    // decides what at least two of them start with.
    DeclareReflected<SettingsEffectCutter>(ReflectionBuilder<SettingsEffectCutter>()
                                               .Add("TileWidth", &SettingsEffectCutter::TileWidth)
                                               .Add("TileHeight", &SettingsEffectCutter::TileHeight)
                                               .Add("PaddedWidth", &SettingsEffectCutter::PaddedWidth)
                                               .Add("PaddedHeight", &SettingsEffectCutter::PaddedHeight)
                                               .Add("Option", &SettingsEffectCutter::Option)
                                               .Add("PadColor", &SettingsEffectCutter::PadColor)
                                               .Build(),
                                           EffectTraits(),
                                           [] { return Proc::SettingsEffectCutter(0, 0, 0, 0); });
    // The constructor's four numbers do not correspond one to one with the two declared keys:
    // Geometry and Extra are described as whole members, whatever the constructor makes of its
    // arguments.
    DeclareReflected<SettingsEffectStitcher>(ReflectionBuilder<SettingsEffectStitcher>()
                                                 .Add("Geometry", &SettingsEffectStitcher::Geometry)
                                                 .Add("Extra", &SettingsEffectStitcher::Extra)
                                                 .Build(),
                                             EffectTraits(),
                                             [] { return Proc::SettingsEffectStitcher(0, 0, 0, 0); });
    return true;
}

// The function and this constant have internal linkage, so no other file can refer to them by
// name. When the code is linked from a static library, the object file has to be pulled in
// explicitly, or the linker may leave it out and these declarations do not run.
const bool SHAPE_BLUR_EFFECTS_DECLARED = DeclareShapeBlurEffects();

}  // namespace

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
