/*
 * Puts into the catalog a group of face, drawing and neural effects whose settings have no wrapper
 * class of their own. One function makes the declarations, and a constant initialised from it runs
 * them while the static objects are made. Each DeclareReflected call joins a reflection to default
 * traits, so none of these effects is per-pixel or scalable and each has cost 1. The catalog then
 * makes their settings as ReflectedEffectSettings objects.
 */
#include "Effects/EffectDeclaration.h"
#include "Reflection/NeuralFields.h"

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

// A class id belongs in one declaration only. The catalog lets a later one replace an earlier one,
// and the order in which static objects of different source files are made is not fixed, so with a
// second declaration elsewhere the winner would be uncertain.
bool DeclareFaceNeuralEffects()
{
    using namespace Proc;

    // The strings name the fields in saved settings, apart from the C++ members, so a member can
    // be renamed freely while its string has to stay for older data to be read. With no make
    // function given, the starting value is a default-constructed SettingsEffectFaceMask.
    DeclareReflected<SettingsEffectFaceMask>(ReflectionBuilder<SettingsEffectFaceMask>()
                                                 .Add("Face", &SettingsEffectFaceMask::Face)
                                                 .Add("Parts", &SettingsEffectFaceMask::Parts)
                                                 .Add("Option", &SettingsEffectFaceMask::Option)
                                                 .Add("Text", &SettingsEffectFaceMask::Text)
                                                 .Build(),
                                             EffectTraits());
    // The centre and the axes are not rewritten for a scaled image, as there is no scaleSettings;
    // IsScalable answers false for this effect so that callers can tell.
    DeclareReflected<SettingsEffectDrawShape>(ReflectionBuilder<SettingsEffectDrawShape>()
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
                                                  .Build(),
                                              EffectTraits());

    // A reflection without fields differs from none at all: with a null one the class would be
    // missing from GetReflectedClassIds and ReflectionOf would give null.
    DeclareReflected<SettingsEffectMatting>(ReflectionBuilder<SettingsEffectMatting>().Build(),
                                            EffectTraits());
    DeclareReflected<SettingsEffectEdgeRemove>(ReflectionBuilder<SettingsEffectEdgeRemove>()
                                                   .Add("Params", &SettingsEffectEdgeRemove::Params)
                                                   .Add("Low", &SettingsEffectEdgeRemove::Low)
                                                   .Add("High", &SettingsEffectEdgeRemove::High)
                                                   .Build(),
                                               EffectTraits());
    // The one declaration here that brings its own make function, in place of the default that
    // calls the constructor without arguments.
    DeclareReflected<SettingsEffectDrawContours>(
        ReflectionBuilder<SettingsEffectDrawContours>()
            .Add("Contours", &SettingsEffectDrawContours::Contours)
            .Add("Color", &SettingsEffectDrawContours::Color)
            .Add("Index", &SettingsEffectDrawContours::Index)
            .Add("Thickness", &SettingsEffectDrawContours::Thickness)
            .Add("Option", &SettingsEffectDrawContours::Option)
            .Add("Value1", &SettingsEffectDrawContours::Value1)
            .Add("Value2", &SettingsEffectDrawContours::Value2)
            .Build(),
        EffectTraits(), [] {
            // Starts with no contours and a default colour. As make is given, the default argument
            // is not instantiated for this class, so it needs no constructor without arguments.
            return Proc::SettingsEffectDrawContours(std::vector<std::vector<Proc::Geometry::Point<int>>>(),
                                                    Proc::Color());
        });
    // A fill spreads from its seed through neighbouring pixels, so these traits must not become
    // per-pixel: the bands are run separately, and a fill could not cross from one into the next.
    DeclareReflected<SettingsEffectFloodFill>(
        ReflectionBuilder<SettingsEffectFloodFill>()
            .Add("Color", &SettingsEffectFloodFill::Color)
            .Add("SeedX", &SettingsEffectFloodFill::SeedX)
            .Add("SeedY", &SettingsEffectFloodFill::SeedY)
            .Add("LowDifference", &SettingsEffectFloodFill::LowDifference)
            .Add("HighDifference", &SettingsEffectFloodFill::HighDifference)
            .Add("Connectivity", &SettingsEffectFloodFill::Connectivity)
            .Add("Flag", &SettingsEffectFloodFill::Flag)
            .Build(),
        EffectTraits());

    // NeuralProcessor returns a finished reflection, so no Build follows and no fields can be
    // added here.
    DeclareReflected<SettingsEffectDeepNeuralProcessor>(NeuralProcessor<SettingsEffectDeepNeuralProcessor>(),
                                                        EffectTraits());
    DeclareReflected<SettingsEffectDeepLumaUpscaler>(NeuralProcessor<SettingsEffectDeepLumaUpscaler>(),
                                                     EffectTraits());
    // Neural, by contrast, returns a builder: the effect adds its own fields to it and has to end
    // with Build.
    DeclareReflected<SettingsEffectDeepAdjuster>(
        Neural<SettingsEffectDeepAdjuster>()
            .Add("Brightness", &SettingsEffectDeepAdjuster::Brightness)
            .Add("Contrast", &SettingsEffectDeepAdjuster::Contrast)
            .Add("Vibrance", &SettingsEffectDeepAdjuster::Vibrance)
            .Add("Exposure", &SettingsEffectDeepAdjuster::Exposure)
            .Add("Shadows", &SettingsEffectDeepAdjuster::Shadows)
            .Add("Highlights", &SettingsEffectDeepAdjuster::Highlights)
            .Build(),
        EffectTraits());
    DeclareReflected<SettingsEffectDeepAligner>(Neural<SettingsEffectDeepAligner>()
                                                    .Add("Angle", &SettingsEffectDeepAligner::Angle)
                                                    .Add("Horizon", &SettingsEffectDeepAligner::Horizon)
                                                    .Build(),
                                                EffectTraits());
    // This class adds no fields to what Neural starts with, but Build is still needed to turn the
    // builder into a reflection.
    DeclareReflected<SettingsEffectDeepSuperResolutor>(Neural<SettingsEffectDeepSuperResolutor>().Build(),
                                                       EffectTraits());
    // The result carries no information; it exists so that the call can initialise a constant.
    return true;
}

// Making this constant runs the declarations. The catalog stores only the address of each class id
// at this point, and reads the ids at its next question. That question should therefore wait until
// the static objects are made, or it may read an id that does not exist yet.
const bool FACE_NEURAL_EFFECTS_DECLARED = DeclareFaceNeuralEffects();

}  // namespace

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
