/*
 * Fills the reflection map for a group of MediaCore settings classes, so that their fields can be
 * written, read and found by name. For each class a temporary ReflectionBuilder collects the
 * fields, Build copies them into a const SettingsReflection, and Put stores that under the class
 * id. The order of a chain is the order in which SettingsReflection later writes and reads the
 * fields. The text beside a member becomes its serialized key, while the member pointer decides
 * the value's type and codec.
 */
#include "Reflection/ReflectionTables.h"

#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectCrop.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>
#include <MediaCore/Settings/SettingsEffectRotate.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>
#include <MediaCore/Settings/SettingsResizer.h>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

// Put assigns, so a class id already in the map gets its reflection replaced, and a second call
// leaves one entry per class rather than duplicates.
void AddRuntimeReflections(ReflectionMap& reflections)
{
    using namespace Proc;

    // The builder is a temporary. Each Add returns a reference to it that is valid until the end
    // of the full expression, so Build has to be called in the same chain.
    Put(reflections, ReflectionBuilder<SettingsEffectFlip>()
                         .Add("Horizontal", &SettingsEffectFlip::Horizontal)
                         .Add("Vertical", &SettingsEffectFlip::Vertical)
                         .Build());
    // The value type is deduced from the member pointer. The accessor overload of Add drops out
    // here because its T cannot be deduced from the arguments.
    Put(reflections,
        ReflectionBuilder<SettingsEffectTranspose>().Add("Angle", &SettingsEffectTranspose::Angle).Build());
    // Angle is also a field of SettingsEffectTranspose. Names have to be unique just within one
    // class, since each reflection searches its own field list.
    Put(reflections, ReflectionBuilder<SettingsEffectRotate>()
                         .Add("Angle", &SettingsEffectRotate::Angle)
                         .Add("Method", &SettingsEffectRotate::Method)
                         .Add("Border", &SettingsEffectRotate::Border)
                         .Add("AutoCrop", &SettingsEffectRotate::AutoCrop)
                         .Add("FillColor", &SettingsEffectRotate::FillColor)
                         .Build());
    // The compiler checks the member pointer but not the text beside it: with the names Width and
    // Height exchanged this would still build, and existing settings would be read with the two
    // values swapped.
    Put(reflections, ReflectionBuilder<SettingsEffectCrop>()
                         .Add("X", &SettingsEffectCrop::X)
                         .Add("Y", &SettingsEffectCrop::Y)
                         .Add("Width", &SettingsEffectCrop::Width)
                         .Add("Height", &SettingsEffectCrop::Height)
                         .Build());
    // A member of the class that is missing from this chain is neither written nor read, and a
    // lookup of its name finds nothing. The build does not report it, so a new member needs a line
    // here.
    Put(reflections, ReflectionBuilder<SettingsResizer>()
                         .Add("Options", &SettingsResizer::Options)
                         .Add("Mode", &SettingsResizer::Mode)
                         .Add("Fit", &SettingsResizer::Fit)
                         .Add("Width", &SettingsResizer::Width)
                         .Add("Height", &SettingsResizer::Height)
                         .Add("AspectNum", &SettingsResizer::AspectNum)
                         .Add("AspectDen", &SettingsResizer::AspectDen)
                         .Add("Scale", &SettingsResizer::Scale)
                         .Add("ExactWidth", &SettingsResizer::ExactWidth)
                         .Add("ExactHeight", &SettingsResizer::ExactHeight)
                         .Add("Method", &SettingsResizer::Method)
                         .Build());
    // FieldCodec is chosen at compile time from each member's declared type, so changing a type in
    // the class can change the field type and the serialized form without any edit here.
    Put(reflections, ReflectionBuilder<SettingsColorspaceConverter>()
                         .Add("Formats", &SettingsColorspaceConverter::Formats)
                         .Add("PadColor", &SettingsColorspaceConverter::PadColor)
                         .Add("PickNearest", &SettingsColorspaceConverter::PickNearest)
                         .Add("FullRange", &SettingsColorspaceConverter::FullRange)
                         .Add("Dither", &SettingsColorspaceConverter::Dither)
                         .Build());
    // No fields, yet the entry matters: the class id is found in the map, serializing writes no
    // field, and any lookup by name fails.
    Put(reflections, ReflectionBuilder<SettingsEffectAlphaExtractor>().Build());
    // Lookups compare whole names, so SigmaX and ChromaSigmaX are unrelated fields although one
    // name contains the other.
    Put(reflections, ReflectionBuilder<SettingsEffectBlur>()
                         .Add("Algorithm", &SettingsEffectBlur::Algorithm)
                         .Add("Steps", &SettingsEffectBlur::Steps)
                         .Add("SigmaX", &SettingsEffectBlur::SigmaX)
                         .Add("SigmaY", &SettingsEffectBlur::SigmaY)
                         .Add("ChromaSteps", &SettingsEffectBlur::ChromaSteps)
                         .Add("ChromaSigmaX", &SettingsEffectBlur::ChromaSigmaX)
                         .Add("ChromaSigmaY", &SettingsEffectBlur::ChromaSigmaY)
                         .Build());
    // Under the parameter names the preset files use.
    Put(reflections, ReflectionBuilder<SettingsEffectColorBalance>()
                         .Add("Brightness", &SettingsEffectColorBalance::Brightness)
                         .Add("Contrast", &SettingsEffectColorBalance::Contrast)
                         .Add("Saturation", &SettingsEffectColorBalance::Saturation)
                         .Add("Hue", &SettingsEffectColorBalance::Hue)
                         .Add("Gamma", &SettingsEffectColorBalance::Gamma)
                         .Add("GammaRed", &SettingsEffectColorBalance::GammaRed)
                         .Add("GammaGreen", &SettingsEffectColorBalance::GammaGreen)
                         .Add("GammaBlue", &SettingsEffectColorBalance::GammaBlue)
                         .Add("GammaWeight", &SettingsEffectColorBalance::GammaWeight)
                         .Build());
    // The accessors cast the settings object to this class by reference when they are used, so an
    // object of an unrelated class raises std::bad_cast.
    Put(reflections, ReflectionBuilder<SettingsEffectSmartBlur>()
                         .Add("LumaRadius", &SettingsEffectSmartBlur::LumaRadius)
                         .Add("ChromaRadius", &SettingsEffectSmartBlur::ChromaRadius)
                         .Add("LumaBlur", &SettingsEffectSmartBlur::LumaBlur)
                         .Add("ChromaBlur", &SettingsEffectSmartBlur::ChromaBlur)
                         .Add("LumaSharpen", &SettingsEffectSmartBlur::LumaSharpen)
                         .Add("ChromaSharpen", &SettingsEffectSmartBlur::ChromaSharpen)
                         .Add("LumaThreshold", &SettingsEffectSmartBlur::LumaThreshold)
                         .Add("ChromaThreshold", &SettingsEffectSmartBlur::ChromaThreshold)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectNoiseVideo>()
                         .Add("Strength", &SettingsEffectNoiseVideo::Strength)
                         .Add("Method", &SettingsEffectNoiseVideo::Method)
                         .Add("Seed", &SettingsEffectNoiseVideo::Seed)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectMidEqualizer>()
                         .Add("Strength", &SettingsEffectMidEqualizer::Strength)
                         .Build());
    // A name entered twice in one chain would be written twice, while lookups would reach the
    // first entry alone.
    Put(reflections, ReflectionBuilder<SettingsEffectPosterize>()
                         .Add("ColorsNumber", &SettingsEffectPosterize::ColorsNumber)
                         .Add("OutputIndices", &SettingsEffectPosterize::OutputIndices)
                         .Add("Channel", &SettingsEffectPosterize::Channel)
                         .Add("Gamma", &SettingsEffectPosterize::Gamma)
                         .Build());
    // No field in this group is given an alias, so each one answers to its own name and nothing
    // else.
    Put(reflections, ReflectionBuilder<SettingsEffectOilPaint>()
                         .Add("Radius", &SettingsEffectOilPaint::Radius)
                         .Add("Sigma", &SettingsEffectOilPaint::Sigma)
                         .Build());
}

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
