/*
 * Registers the reflections of the PictureParams settings classes, through which a settings object
 * can be serialized, or one of its numbers changed by name, without code written for its type.
 * Every statement lists the members of one class with their keys and stores the finished
 * reflection in the caller's map under that class's id. The statements do not use each other's
 * results, so their order is free as long as the ids differ. The order inside a chain does matter,
 * because it is the order of writing and reading.
 */
#include "Reflection/ReflectionTables.h"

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

// The map is filled in place and entries under other ids are kept, so the group functions can run
// one after another on the same map. A class added here also needs its include above, since the
// builder uses the complete type.
void AddToneColorReflections(ReflectionMap& reflections)
{
    using namespace Proc;

    // Add wraps the member pointer in an accessor, and writing, reading and any numeric access all
    // go through it, so this one line covers each way of reaching Strength.
    Put(reflections, ReflectionBuilder<SettingsEffectAutoEnhance>()
                         .Add("Strength", &SettingsEffectAutoEnhance::Strength)
                         .Build());
    // Serialize writes Shadows, Highlights, Exposure and AutoContrast in this sequence, and
    // Deserialize asks for them in the same one. Insert a new field with that in mind.
    Put(reflections, ReflectionBuilder<SettingsEffectBalanceLuma>()
                         .Add("Shadows", &SettingsEffectBalanceLuma::Shadows)
                         .Add("Highlights", &SettingsEffectBalanceLuma::Highlights)
                         .Add("Exposure", &SettingsEffectBalanceLuma::Exposure)
                         .Add("AutoContrast", &SettingsEffectBalanceLuma::AutoContrast)
                         .Build());
    // SettingsEffectSplitToning uses the same two names. They do not clash, because the map is
    // keyed by class id and each reflection holds its own fields.
    Put(reflections, ReflectionBuilder<SettingsEffectBiColorToning>()
                         .Add("ColorFirst", &SettingsEffectBiColorToning::ColorFirst)
                         .Add("ColorSecond", &SettingsEffectBiColorToning::ColorSecond)
                         .Build());
    // Fields of different types can share a chain because each gets its own codec. GetDouble and
    // SetDouble work on those whose codec is marked NUMERIC and throw std::invalid_argument for
    // the rest.
    Put(reflections, ReflectionBuilder<SettingsEffectBlackWhite>()
                         .Add("Threshold", &SettingsEffectBlackWhite::Threshold)
                         .Add("ColorDark", &SettingsEffectBlackWhite::ColorDark)
                         .Add("ColorLight", &SettingsEffectBlackWhite::ColorLight)
                         .Build());
    // The entries say where a value lies, not what it may hold. No range is kept at this level: a
    // number given to SetDouble goes to the codec as it is.
    Put(reflections, ReflectionBuilder<SettingsEffectBlendPalette>()
                         .Add("Palette", &SettingsEffectBlendPalette::Palette)
                         .Add("Opacity", &SettingsEffectBlendPalette::Opacity)
                         .Add("OffsetX", &SettingsEffectBlendPalette::OffsetX)
                         .Add("OffsetY", &SettingsEffectBlendPalette::OffsetY)
                         .Build());
    Put(reflections,
        ReflectionBuilder<SettingsEffectCLAHE>().Add("ClipLimit", &SettingsEffectCLAHE::ClipLimit).Build());
    // Exposure is also a field of SettingsEffectBalanceLuma. A matching name is not enough to
    // share a reflection, since the accessor casts to the class it was built for and throws
    // std::bad_cast for an unrelated one.
    Put(reflections, ReflectionBuilder<SettingsEffectColorBalanceAuto>()
                         .Add("ChannelStretch", &SettingsEffectColorBalanceAuto::ChannelStretch)
                         .Add("LumaStretch", &SettingsEffectColorBalanceAuto::LumaStretch)
                         .Add("Exposure", &SettingsEffectColorBalanceAuto::Exposure)
                         .Build());
    // Text and member are tied together by this line alone. If the member is renamed in the class,
    // keeping the text unchanged keeps existing preset files readable.
    Put(reflections, ReflectionBuilder<SettingsEffectColorReduce>()
                         .Add("RatioThreshold", &SettingsEffectColorReduce::RatioThreshold)
                         .Add("Channel", &SettingsEffectColorReduce::Channel)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectDetailsEnhance>()
                         .Add("Strength", &SettingsEffectDetailsEnhance::Strength)
                         .Build());
    // The key is matched exactly, capitals included, so "Gradients" would not find this field.
    // Despite its spelling GRADIENTS is a non-static data member: the address of a static one
    // would be a plain pointer, which Add does not accept here.
    Put(reflections, ReflectionBuilder<SettingsEffectGradient>()
                         .Add("GRADIENTS", &SettingsEffectGradient::GRADIENTS)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectGradientPosterize>()
                         .Add("ColorsNumber", &SettingsEffectGradientPosterize::ColorsNumber)
                         .Build());
    Put(reflections,
        ReflectionBuilder<SettingsEffectGrayscale>().Add("Method", &SettingsEffectGrayscale::Method).Build());
    // Taking a line out of this chain would stop the field from being written, and a value stored
    // for it earlier would no longer be asked for, although the class still has the member.
    Put(reflections, ReflectionBuilder<SettingsEffectHistogram>()
                         .Add("Width", &SettingsEffectHistogram::Width)
                         .Add("Height", &SettingsEffectHistogram::Height)
                         .Add("ExtraHeight", &SettingsEffectHistogram::ExtraHeight)
                         .Add("SplineKnots", &SettingsEffectHistogram::SplineKnots)
                         .Add("Mode", &SettingsEffectHistogram::Mode)
                         .Add("Mask", &SettingsEffectHistogram::Mask)
                         .Build());
    // Build copies the fields, and their closures hold the member pointers by value, so the
    // reflection keeps no tie to the builder, which is gone after this statement.
    Put(reflections, ReflectionBuilder<SettingsEffectReduceLocalLuma>()
                         .Add("X", &SettingsEffectReduceLocalLuma::X)
                         .Add("Y", &SettingsEffectReduceLocalLuma::Y)
                         .Add("Width", &SettingsEffectReduceLocalLuma::Width)
                         .Add("Height", &SettingsEffectReduceLocalLuma::Height)
                         .Add("Amount", &SettingsEffectReduceLocalLuma::Amount)
                         .Build());
    // Lookup by name is a linear search in this order: SampleY is found at the twelfth comparison,
    // and an unknown name is compared with all twelve names before the aliases are tried. The cost
    // is small, but code that sets many values repeatedly should know of it.
    Put(reflections, ReflectionBuilder<SettingsEffectReplaceChroma>()
                         .Add("ReplacementColor", &SettingsEffectReplaceChroma::ReplacementColor)
                         .Add("KeyColor", &SettingsEffectReplaceChroma::KeyColor)
                         .Add("BlendOpacity", &SettingsEffectReplaceChroma::BlendOpacity)
                         .Add("MaskHigh", &SettingsEffectReplaceChroma::MaskHigh)
                         .Add("MaskLow", &SettingsEffectReplaceChroma::MaskLow)
                         .Add("InnerRadius", &SettingsEffectReplaceChroma::InnerRadius)
                         .Add("OuterRadius", &SettingsEffectReplaceChroma::OuterRadius)
                         .Add("UseColorDistance", &SettingsEffectReplaceChroma::UseColorDistance)
                         .Add("KeepLuma", &SettingsEffectReplaceChroma::KeepLuma)
                         .Add("MatchBrightness", &SettingsEffectReplaceChroma::MatchBrightness)
                         .Add("SampleX", &SettingsEffectReplaceChroma::SampleX)
                         .Add("SampleY", &SettingsEffectReplaceChroma::SampleY)
                         .Build());
    Put(reflections,
        ReflectionBuilder<SettingsEffectSepia>().Add("Threshold", &SettingsEffectSepia::Threshold).Build());
    // The member must belong to this class or to a base of it, or the accessor does not compile.
    // That catches a line copied from an unrelated settings class with the old class name left in.
    Put(reflections, ReflectionBuilder<SettingsEffectSplitToning>()
                         .Add("ColorFirst", &SettingsEffectSplitToning::ColorFirst)
                         .Add("ColorSecond", &SettingsEffectSplitToning::ColorSecond)
                         .Build());
    // Swapping these two lines would not affect GetDouble or SetDouble, which go by name, but it
    // would change the order of the serialized fields.
    Put(reflections, ReflectionBuilder<SettingsEffectTintTemperature>()
                         .Add("Tint", &SettingsEffectTintTemperature::Tint)
                         .Add("Temperature", &SettingsEffectTintTemperature::Temperature)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectVibrance>()
                         .Add("Strength", &SettingsEffectVibrance::Strength)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectWhiteBalance>()
                         .Add("Color", &SettingsEffectWhiteBalance::Color)
                         .Build());

    // The map key comes from SettingsEffectAcid::CLASS_ID, which Build reads from the builder's
    // template argument. That argument therefore decides where the reflection is filed, whatever
    // members are listed.
    Put(reflections, ReflectionBuilder<SettingsEffectAcid>()
                         .Add("Radius", &SettingsEffectAcid::Radius)
                         .Add("Sigma", &SettingsEffectAcid::Sigma)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectCharcoal>()
                         .Add("Radius", &SettingsEffectCharcoal::Radius)
                         .Add("Sigma", &SettingsEffectCharcoal::Sigma)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectColoredGlass>()
                         .Add("Color", &SettingsEffectColoredGlass::Color)
                         .Add("Strength", &SettingsEffectColoredGlass::Strength)
                         .Build());
    Put(reflections,
        ReflectionBuilder<SettingsEffectCompose>().Add("Operator", &SettingsEffectCompose::Operator).Build());
    // Members inherited from a base class could be listed in the same way, because Add deduces the
    // member's class separately from the class being reflected.
    Put(reflections, ReflectionBuilder<SettingsEffectCreateVideo>()
                         .Add("Width", &SettingsEffectCreateVideo::Width)
                         .Add("Height", &SettingsEffectCreateVideo::Height)
                         .Add("Color", &SettingsEffectCreateVideo::Color)
                         .Build());
    // Registered without fields so that the class id still has a reflection. Serialize and
    // Deserialize then do nothing, and GetFieldType returns Unknown for any name.
    Put(reflections, ReflectionBuilder<SettingsEffectEmpty>().Build());
    Put(reflections, ReflectionBuilder<SettingsEffectGuidedFilter>()
                         .Add("Radius", &SettingsEffectGuidedFilter::Radius)
                         .Add("Option", &SettingsEffectGuidedFilter::Option)
                         .Add("Eps", &SettingsEffectGuidedFilter::Eps)
                         .Build());
    // Fields are read one after another straight into the object. If reading Edge throws,
    // Algorithm and Amplitude have already been processed and are not rolled back.
    Put(reflections, ReflectionBuilder<SettingsEffectInverseDiffusion>()
                         .Add("Algorithm", &SettingsEffectInverseDiffusion::Algorithm)
                         .Add("Amplitude", &SettingsEffectInverseDiffusion::Amplitude)
                         .Add("Edge", &SettingsEffectInverseDiffusion::Edge)
                         .Add("Alpha", &SettingsEffectInverseDiffusion::Alpha)
                         .Add("Sigma", &SettingsEffectInverseDiffusion::Sigma)
                         .Build());
    // The write and read closures each keep their own copy of the name given here, so the
    // serialized key is fixed at this point and does not follow a later change of the field's
    // name.
    Put(reflections, ReflectionBuilder<SettingsEffectMorphology>()
                         .Add("Operation", &SettingsEffectMorphology::Operation)
                         .Add("Size", &SettingsEffectMorphology::Size)
                         .Add("Kernel", &SettingsEffectMorphology::Kernel)
                         .Add("Iterations", &SettingsEffectMorphology::Iterations)
                         .Build());
    // The two method fields are independent entries: setting one by name leaves the other as it
    // was, so a caller that wants both changed has to set both.
    Put(reflections, ReflectionBuilder<SettingsEffectPixelate>()
                         .Add("Strength", &SettingsEffectPixelate::Strength)
                         .Add("MethodDownscale", &SettingsEffectPixelate::MethodDownscale)
                         .Add("MethodUpscale", &SettingsEffectPixelate::MethodUpscale)
                         .Build());
    // The digits are part of the names. "Value" alone matches neither field, and GetDouble would
    // throw for it.
    Put(reflections, ReflectionBuilder<SettingsEffectShade>()
                         .Add("Flag", &SettingsEffectShade::Flag)
                         .Add("Value1", &SettingsEffectShade::Value1)
                         .Add("Value2", &SettingsEffectShade::Value2)
                         .Build());
    // NOISE, MOTION and CHARCOAL are per-object members like the rest, each handled as one field
    // by the codec of its type. Their spelling has to stay as it is, since the capitals are part
    // of the key.
    Put(reflections, ReflectionBuilder<SettingsEffectSketch>()
                         .Add("Color", &SettingsEffectSketch::Color)
                         .Add("NOISE", &SettingsEffectSketch::NOISE)
                         .Add("MOTION", &SettingsEffectSketch::MOTION)
                         .Add("CHARCOAL", &SettingsEffectSketch::CHARCOAL)
                         .Add("Compose", &SettingsEffectSketch::Compose)
                         .Build());
}

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
