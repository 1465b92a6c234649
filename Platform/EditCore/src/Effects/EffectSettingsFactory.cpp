#include <EditCore/Effects/EffectSettingsFactory.h>

#include "Effects/EffectCatalog.h"

#include <EditCore/Effects/AlphaExtractorSettings.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Effects/AutoGlareRemoveSettings.h>
#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/ColorReduceSettings.h>
#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Effects/CustomFrameSettings.h>
#include <EditCore/Effects/CutSettings.h>
#include <EditCore/Effects/DeepColorizerSettings.h>
#include <EditCore/Effects/DeepDenoiserSettings.h>
#include <EditCore/Effects/DeepEnhancerSettings.h>
#include <EditCore/Effects/DeepRestorerSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/DirectionalAreaDeformationSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Effects/EyeExtendingSettings.h>
#include <EditCore/Effects/FaceDetectionSettings.h>
#include <EditCore/Effects/FacePackageSettings.h>
#include <EditCore/Effects/FaceThinningSettings.h>
#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/ImplodeSettings.h>
#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/ReduceLocalLumaSettings.h>
#include <EditCore/Effects/ReflectedEffectSettings.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Effects/ReplaceChromaSettings.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/RotateSettings.h>
#include <EditCore/Effects/SegmentationSettings.h>
#include <EditCore/Effects/SmartBlurSettings.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Effects/WhiteBalanceSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>

#include <PictureParams/SettingsEffectAcid.h>
#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectBlendPalette.h>
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectBlurMotion.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectColoredGlass.h>
#include <PictureParams/SettingsEffectCompose.h>
#include <PictureParams/SettingsEffectCreateVideo.h>
#include <PictureParams/SettingsEffectCutter.h>
#include <PictureParams/SettingsEffectDeepAdjuster.h>
#include <PictureParams/SettingsEffectDeepAligner.h>
#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/SettingsEffectDeepSuperResolutor.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawShape.h>
#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectFaceMask.h>
#include <PictureParams/SettingsEffectFloodFill.h>
#include <PictureParams/SettingsEffectGradient.h>
#include <PictureParams/SettingsEffectGradientPosterize.h>
#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectGuidedFilter.h>
#include <PictureParams/SettingsEffectHistogram.h>
#include <PictureParams/SettingsEffectMatting.h>
#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectPixelate.h>
#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectShade.h>
#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectSketch.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectStitcher.h>
#include <PictureParams/SettingsEffectTexture.h>
#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>
#include <PictureParams/SettingsEffectVignette.h>

#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <functional>
#include <map>
#include <utility>

namespace Zelbor {
namespace DovizIded {

namespace {

using ReflectedCreator = std::function<IEffectSettings::Ptr()>;

// A reflected settings class with its traits.
struct ReflectedEntry
{
    std::string classId;
    ReflectedCreator create;
    EffectTraits traits;
};

// The reflected wrapper of a settings class, over its default value (or the value make gives for classes
// without a default constructor).
template <class P>
ReflectedEntry Reflected(
    std::function<P()> make = [] { return P(); }, EffectTraits traits = EffectTraits())
{
    return {P::CLASS_ID, [make] { return IEffectSettings::Ptr(new ReflectedEffectSettings<P>(make())); },
            traits};
}

template <class P>
ReflectedEntry ReflectedPerPixel(std::function<P()> make = [] { return P(); })
{
    EffectTraits traits;
    traits.perPixel = true;
    return Reflected<P>(std::move(make), traits);
}

// The settings classes reflected without a wrapper of their own (the wrappers declare themselves beside
// their definitions).
bool DeclareReflected()
{
    const std::vector<ReflectedEntry> entries = {
        Reflected<Proc::SettingsEffectAcid>(),
        Reflected<Proc::SettingsEffectBiColorToning>(),
        ReflectedPerPixel<Proc::SettingsEffectBlackWhite>(),
        Reflected<Proc::SettingsEffectBlendPalette>(
            [] { return Proc::SettingsEffectBlendPalette(Proc::SettingsEffectBlendPalette::PaletteMap()); }),
        Reflected<Proc::SettingsEffectCLAHE>(),
        Reflected<Proc::SettingsEffectCharcoal>(),
        Reflected<Proc::SettingsEffectColoredGlass>(),
        Reflected<Proc::SettingsEffectCompose>(
            [] { return Proc::SettingsEffectCompose(Proc::SettingsEffectCompose::OPERATOR_OVER); }),
        Reflected<Proc::SettingsEffectCreateVideo>(),
        Reflected<Proc::SettingsEffectGradient>(),
        Reflected<Proc::SettingsEffectGradientPosterize>(),
        ReflectedPerPixel<Proc::SettingsEffectGrayscale>(
            [] { return Proc::SettingsEffectGrayscale(Proc::SettingsEffectGrayscale::METHOD_AVERAGE); }),
        Reflected<Proc::SettingsEffectGuidedFilter>(),
        Reflected<Proc::SettingsEffectHistogram>(),
        Reflected<Proc::SettingsEffectMorphology>([] {
            return Proc::SettingsEffectMorphology(Proc::SettingsEffectMorphology::OPERATION_NONE, 0,
                                                  Proc::SettingsEffectMorphology::KERNEL_RECT, 0);
        }),
        Reflected<Proc::SettingsEffectPixelate>(),
        ReflectedPerPixel<Proc::SettingsEffectSepia>(),
        Reflected<Proc::SettingsEffectShade>(),
        Reflected<Proc::SettingsEffectSketch>(),
        ReflectedPerPixel<Proc::SettingsEffectSplitToning>(),
        Reflected<Proc::SettingsEffectShapeMask>(),
        Reflected<Proc::SettingsEffectTiltShift>(),
        Reflected<Proc::SettingsEffectVignette>(),
        Reflected<Proc::SettingsEffectBlurAdaptive>(),
        Reflected<Proc::SettingsEffectBlurMotion>(),
        Reflected<Proc::SettingsEffectBlurRadial>(),
        Reflected<Proc::SettingsEffectBlurBokeh>(),
        Reflected<Proc::SettingsEffectVideoGenerator>(),
        Reflected<Proc::SettingsEffectTexture>(),
        Reflected<Proc::SettingsEffectCutter>([] { return Proc::SettingsEffectCutter(0, 0, 0, 0); }),
        Reflected<Proc::SettingsEffectStitcher>([] { return Proc::SettingsEffectStitcher(0, 0, 0, 0); }),
        Reflected<Proc::SettingsEffectFaceMask>(),
        Reflected<Proc::SettingsEffectDrawShape>(),
        Reflected<Proc::SettingsEffectMatting>(),
        Reflected<Proc::SettingsEffectEdgeRemove>(),
        Reflected<Proc::SettingsEffectDrawContours>([] {
            return Proc::SettingsEffectDrawContours(std::vector<std::vector<Proc::Geometry::Point<int>>>(),
                                                    Proc::Color());
        }),
        Reflected<Proc::SettingsEffectFloodFill>(),
        Reflected<Proc::SettingsEffectDeepNeuralProcessor>(),
        Reflected<Proc::SettingsEffectDeepLumaUpscaler>(),
        Reflected<Proc::SettingsEffectDeepAdjuster>(),
        Reflected<Proc::SettingsEffectDeepAligner>(),
        Reflected<Proc::SettingsEffectDeepSuperResolutor>(),
        Reflected<Proc::SettingsEffectNoiseVideo>(),
        Reflected<Proc::SettingsEffectMidEqualizer>(),
        ReflectedPerPixel<Proc::SettingsEffectPosterize>(),
        Reflected<Proc::SettingsEffectOilPaint>(),
    };
    for (const ReflectedEntry& entry : entries)
        EffectCatalog::Declare(entry.classId, entry.create, entry.traits);
    return true;
}

const bool REFLECTED_EFFECTS_DECLARED = DeclareReflected();

}  // namespace

IEffectSettings::Ptr EffectSettingsFactory::Create(const std::string& classId)
{
    IEffectSettings::Ptr settings = EffectCatalog::Create(classId);
    if (!settings)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("No effect settings for the class " + classId)));
    return settings;
}

bool EffectSettingsFactory::IsKnown(const std::string& classId)
{
    return EffectCatalog::CanCreate(classId);
}

std::vector<std::string> EffectSettingsFactory::GetClassIds()
{
    return EffectCatalog::GetClassIds();
}

}  // namespace DovizIded
}  // namespace Zelbor
