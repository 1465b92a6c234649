/*
 * Describes the fields of the face, drawing, segmentation and neural effect settings and adds one
 * reflection for each class to the caller's map. Plain effects list their fields in a builder
 * chain that ends in Build. Neural effects start from a shared template that has already added the
 * model path, and those based on the common processor take a second template that also adds
 * channels and size limits. The order of the registrations carries no dependency, because each
 * chain uses its own builder.
 */
#include "Reflection/ReflectionTables.h"

#include <PictureParams/SettingsEffectAutoGlareRemove.h>
#include <PictureParams/SettingsEffectDeepAdjuster.h>
#include <PictureParams/SettingsEffectDeepAligner.h>
#include <PictureParams/SettingsEffectDeepColorizer.h>
#include <PictureParams/SettingsEffectDeepDenoiser.h>
#include <PictureParams/SettingsEffectDeepEnhancer.h>
#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/SettingsEffectDeepRestorer.h>
#include <PictureParams/SettingsEffectDeepSuperResolutor.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawShape.h>
#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectFaceMask.h>
#include <PictureParams/SettingsEffectFaceThinning.h>
#include <PictureParams/SettingsEffectFloodFill.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectMatting.h>
#include <PictureParams/SettingsEffectRemoveBackground.h>
#include <PictureParams/SettingsEffectSegmentation.h>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

namespace {

// The model folder of the neural settings.
template <class P>
ReflectionBuilder<P> Neural()
{
    // The result of Add is dropped and the builder itself is returned, still open, so callers can
    // append fields after modelPath or build at once. NeuralFields.h declares the same template
    // names in the enclosing namespace; including it here would make the unqualified calls below
    // ambiguous.
    ReflectionBuilder<P> builder;
    builder.Add("modelPath", &Proc::BaseSettingsNeural::modelPath);
    return builder;
}

// The neural processors: the model folder, the colour channels and the size bound.
template <class P>
std::shared_ptr<const SettingsReflection> NeuralProcessor()
{
    // P must be SettingsEffectDeepNeuralProcessor or derive from it, since three of the four
    // fields are members of that class. The result is already built, so nothing can be appended to
    // it.
    return Neural<P>()
        .Add("channels", &Proc::SettingsEffectDeepNeuralProcessor::channels)
        .Add("maxWidth", &Proc::SettingsEffectDeepNeuralProcessor::maxWidth)
        .Add("maxHeight", &Proc::SettingsEffectDeepNeuralProcessor::maxHeight)
        .Build();
}

}  // namespace

// The using directive for Proc is kept inside the function, so the short class names below resolve
// without opening that namespace to the rest of the source.
void AddFaceNeuralReflections(ReflectionMap& reflections)
{
    using namespace Proc;

    Put(reflections, ReflectionBuilder<SettingsEffectAutoGlareRemove>()
                         .Add("Face", &SettingsEffectAutoGlareRemove::Face)
                         .Build());
    // Fields are bound by member pointers, so renaming a member without changing its line stops
    // the build. The text name is a separate literal and does not follow such a rename.
    Put(reflections, ReflectionBuilder<SettingsEffectEyeExtending>()
                         .Add("Eyes", &SettingsEffectEyeExtending::Eyes)
                         .Add("Amount", &SettingsEffectEyeExtending::Amount)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectFaceThinning>()
                         .Add("Outline", &SettingsEffectFaceThinning::Outline)
                         .Add("Amount", &SettingsEffectFaceThinning::Amount)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectFaceDetection>()
                         .Add("Parameter", &SettingsEffectFaceDetection::Parameter)
                         .Add("Faces", &SettingsEffectFaceDetection::Faces)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectFaceMask>()
                         .Add("Face", &SettingsEffectFaceMask::Face)
                         .Add("Parts", &SettingsEffectFaceMask::Parts)
                         .Add("Option", &SettingsEffectFaceMask::Option)
                         .Add("Text", &SettingsEffectFaceMask::Text)
                         .Build());
    // Nothing collects members automatically: a field added to the class stays unknown to the
    // reflection until it gets its own Add. The centre and the axes are entered as separate X and
    // Y fields, not as points.
    Put(reflections, ReflectionBuilder<SettingsEffectDrawShape>()
                         .Add("Shape", &SettingsEffectDrawShape::Shape)
                         .Add("Color", &SettingsEffectDrawShape::Color)
                         .Add("Thickness", &SettingsEffectDrawShape::Thickness)
                         .Add("CenterX", &SettingsEffectDrawShape::CenterX)
                         .Add("CenterY", &SettingsEffectDrawShape::CenterY)
                         .Add("Angle", &SettingsEffectDrawShape::Angle)
                         .Add("StartAngle", &SettingsEffectDrawShape::StartAngle)
                         .Add("EndAngle", &SettingsEffectDrawShape::EndAngle)
                         .Add("AxisX", &SettingsEffectDrawShape::AxisX)
                         .Add("AxisY", &SettingsEffectDrawShape::AxisY)
                         .Build());

    // Value1 to Value3 and the two flags differ only by a digit. If two of them have the same
    // type, a mismatched name and pointer would still compile and silently swap the fields, so
    // check both sides of each line.
    Put(reflections, ReflectionBuilder<SettingsEffectSegmentation>()
                         .Add("Mode", &SettingsEffectSegmentation::Mode)
                         .Add("Value1", &SettingsEffectSegmentation::Value1)
                         .Add("Value2", &SettingsEffectSegmentation::Value2)
                         .Add("Value3", &SettingsEffectSegmentation::Value3)
                         .Add("MorphologySize", &SettingsEffectSegmentation::MorphologySize)
                         .Add("Flag1", &SettingsEffectSegmentation::Flag1)
                         .Add("Flag2", &SettingsEffectSegmentation::Flag2)
                         .Add("Parameter", &SettingsEffectSegmentation::Parameter)
                         .Build());
    // This reflection has no fields, but it is still put into the map, so the class is registered
    // like the others.
    Put(reflections, ReflectionBuilder<SettingsEffectMatting>().Build());
    // Names belong to one builder, so Value1 here is unrelated to Value1 of the segmentation
    // settings above.
    Put(reflections, ReflectionBuilder<SettingsEffectRemoveBackground>()
                         .Add("Value1", &SettingsEffectRemoveBackground::Value1)
                         .Add("Value2", &SettingsEffectRemoveBackground::Value2)
                         .Add("Value3", &SettingsEffectRemoveBackground::Value3)
                         .Add("PositionX", &SettingsEffectRemoveBackground::PositionX)
                         .Add("PositionY", &SettingsEffectRemoveBackground::PositionY)
                         .Add("ScaleX", &SettingsEffectRemoveBackground::ScaleX)
                         .Add("ScaleY", &SettingsEffectRemoveBackground::ScaleY)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectEdgeRemove>()
                         .Add("Params", &SettingsEffectEdgeRemove::Params)
                         .Add("Low", &SettingsEffectEdgeRemove::Low)
                         .Add("High", &SettingsEffectEdgeRemove::High)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectInpaint>()
                         .Add("Value", &SettingsEffectInpaint::Value)
                         .Add("Mode", &SettingsEffectInpaint::Mode)
                         .Build());
    // Value1 and Value2 again take their meaning from this class alone; copying lines between
    // chains requires changing the class in the member pointer too.
    Put(reflections, ReflectionBuilder<SettingsEffectDrawContours>()
                         .Add("Contours", &SettingsEffectDrawContours::Contours)
                         .Add("Color", &SettingsEffectDrawContours::Color)
                         .Add("Index", &SettingsEffectDrawContours::Index)
                         .Add("Thickness", &SettingsEffectDrawContours::Thickness)
                         .Add("Option", &SettingsEffectDrawContours::Option)
                         .Add("Value1", &SettingsEffectDrawContours::Value1)
                         .Add("Value2", &SettingsEffectDrawContours::Value2)
                         .Build());
    Put(reflections, ReflectionBuilder<SettingsEffectFloodFill>()
                         .Add("Color", &SettingsEffectFloodFill::Color)
                         .Add("SeedX", &SettingsEffectFloodFill::SeedX)
                         .Add("SeedY", &SettingsEffectFloodFill::SeedY)
                         .Add("LowDifference", &SettingsEffectFloodFill::LowDifference)
                         .Add("HighDifference", &SettingsEffectFloodFill::HighDifference)
                         .Add("Connectivity", &SettingsEffectFloodFill::Connectivity)
                         .Add("Flag", &SettingsEffectFloodFill::Flag)
                         .Build());

    // The processor class itself is registered as well as the three classes after it. All four
    // reflections have the same fields: modelPath, channels, maxWidth and maxHeight.
    Put(reflections, NeuralProcessor<SettingsEffectDeepNeuralProcessor>());
    Put(reflections, NeuralProcessor<SettingsEffectDeepDenoiser>());
    Put(reflections, NeuralProcessor<SettingsEffectDeepEnhancer>());
    // Should one of these classes need a field of its own in the reflection, it has to start from
    // Neural and repeat the three processor fields, because NeuralProcessor returns a finished
    // object.
    Put(reflections, NeuralProcessor<SettingsEffectDeepLumaUpscaler>());
    // The six adjustments follow modelPath in the same open builder, which makes seven fields in
    // all.
    Put(reflections, Neural<SettingsEffectDeepAdjuster>()
                         .Add("Brightness", &SettingsEffectDeepAdjuster::Brightness)
                         .Add("Contrast", &SettingsEffectDeepAdjuster::Contrast)
                         .Add("Vibrance", &SettingsEffectDeepAdjuster::Vibrance)
                         .Add("Exposure", &SettingsEffectDeepAdjuster::Exposure)
                         .Add("Shadows", &SettingsEffectDeepAdjuster::Shadows)
                         .Add("Highlights", &SettingsEffectDeepAdjuster::Highlights)
                         .Build());
    Put(reflections, Neural<SettingsEffectDeepAligner>()
                         .Add("Angle", &SettingsEffectDeepAligner::Angle)
                         .Add("Horizon", &SettingsEffectDeepAligner::Horizon)
                         .Build());
    // Here the model path is the whole description, so the builder is finished straight away.
    Put(reflections, Neural<SettingsEffectDeepColorizer>().Build());
    Put(reflections, Neural<SettingsEffectDeepRestorer>().Build());
    // This one uses Neural and not NeuralProcessor, so its reflection has no channels and no
    // maxWidth or maxHeight.
    Put(reflections, Neural<SettingsEffectDeepSuperResolutor>().Build());
}

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
