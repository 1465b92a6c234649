/*
 * Tells an effect registry which creator function makes the effect for which settings class.
 * RegistrationTable lists the effects as rows, each built by OneInput, TwoInput or VarInput
 * according to the inputs the effect takes, and Registrator walks the rows once and calls the
 * registry method of the matching kind. To add an effect, include its header and its settings
 * header and add a row; an effect without a row still compiles but is not registered here.
 */
#include <ImageFx/Registrator.h>

#include <ImageFx/Effects/AutoEnhance.h>
#include <ImageFx/Effects/AutoGlareRemove.h>
#include <ImageFx/Effects/BalanceLuma.h>
#include <ImageFx/Effects/BiColorToning.h>
#include <ImageFx/Effects/BlackWhite.h>
#include <ImageFx/Effects/BlendPalette.h>
#include <ImageFx/Effects/BlurBokeh.h>
#include <ImageFx/Effects/BlurRadial.h>
#include <ImageFx/Effects/ColorBalanceAuto.h>
#include <ImageFx/Effects/ColorReduce.h>
#include <ImageFx/Effects/ColoredGlass.h>
#include <ImageFx/Effects/CreateVideo.h>
#include <ImageFx/Effects/Custom.h>
#include <ImageFx/Effects/Cutter.h>
#include <ImageFx/Effects/DeepAdjuster.h>
#include <ImageFx/Effects/DeepAligner.h>
#include <ImageFx/Effects/DeepColorizer.h>
#include <ImageFx/Effects/DeepDenoiser.h>
#include <ImageFx/Effects/DeepEnhancer.h>
#include <ImageFx/Effects/DeepLumaUpscaler.h>
#include <ImageFx/Effects/DeepRestorer.h>
#include <ImageFx/Effects/DeepRestorerEx.h>
#include <ImageFx/Effects/DeepSuperResolutor.h>
#include <ImageFx/Effects/DetailsEnhance.h>
#include <ImageFx/Effects/DirectionalAreaDeformation.h>
#include <ImageFx/Effects/DrawFace.h>
#include <ImageFx/Effects/EdgeRemove.h>
#include <ImageFx/Effects/Empty.h>
#include <ImageFx/Effects/EyeExtending.h>
#include <ImageFx/Effects/FaceMask.h>
#include <ImageFx/Effects/FaceRecognition.h>
#include <ImageFx/Effects/FaceThinning.h>
#include <ImageFx/Effects/Gradient.h>
#include <ImageFx/Effects/GradientPosterize.h>
#include <ImageFx/Effects/Histogram.h>
#include <ImageFx/Effects/Implode.h>
#include <ImageFx/Effects/Matting.h>
#include <ImageFx/Effects/OilPaint.h>
#include <ImageFx/Effects/Pixelate.h>
#include <ImageFx/Effects/ReduceLocalLuma.h>
#include <ImageFx/Effects/RemoveBackground.h>
#include <ImageFx/Effects/ReplaceChroma.h>
#include <ImageFx/Effects/Segmentation.h>
#include <ImageFx/Effects/ShapeMask.h>
#include <ImageFx/Effects/Sketch.h>
#include <ImageFx/Effects/Stitcher.h>
#include <ImageFx/Effects/TiltShift.h>
#include <ImageFx/Effects/TintTemperature.h>
#include <ImageFx/Effects/Vignette.h>
#include <ImageFx/Effects/WhiteBalance.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectAutoGlareRemove.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectBlendPalette.h>
#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectColoredGlass.h>
#include <PictureParams/SettingsEffectCreateVideo.h>
#include <PictureParams/SettingsEffectCustom.h>
#include <PictureParams/SettingsEffectCutter.h>
#include <PictureParams/SettingsEffectDeepAdjuster.h>
#include <PictureParams/SettingsEffectDeepAligner.h>
#include <PictureParams/SettingsEffectDeepColorizer.h>
#include <PictureParams/SettingsEffectDeepDenoiser.h>
#include <PictureParams/SettingsEffectDeepEnhancer.h>
#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>
#include <PictureParams/SettingsEffectDeepRestorer.h>
#include <PictureParams/SettingsEffectDeepRestorerEx.h>
#include <PictureParams/SettingsEffectDeepSuperResolutor.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectDrawFace.h>
#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectEmpty.h>
#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectFaceMask.h>
#include <PictureParams/SettingsEffectFaceRecognition.h>
#include <PictureParams/SettingsEffectFaceThinning.h>
#include <PictureParams/SettingsEffectGradient.h>
#include <PictureParams/SettingsEffectGradientPosterize.h>
#include <PictureParams/SettingsEffectHistogram.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectMatting.h>
#include <PictureParams/SettingsEffectPixelate.h>
#include <PictureParams/SettingsEffectReduceLocalLuma.h>
#include <PictureParams/SettingsEffectRemoveBackground.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>
#include <PictureParams/SettingsEffectSegmentation.h>
#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectSketch.h>
#include <PictureParams/SettingsEffectStitcher.h>
#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVignette.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>

#include <string>
#include <vector>

namespace {

using Zelbor::Proc::IEffectRegistry;

// One row of the library's effects: the settings class identifier, how many inputs the effect takes and
// its creator (of the kind the inputs ask for).
struct RegistrationRow
{
    // The address of the settings class's own identifier, not a copy, so that string must outlive
    // the row.
    const std::string* classId;
    // Just one of the three creators is set in a row made by the helpers below, and the other two
    // are null. Registrator learns the kind of the effect by looking for the one that is set, so
    // there is no separate field for it.
    IEffectRegistry::OneInputCreator one;
    // Set for effects that take a second picture beside the frame, such as a hint mask.
    IEffectRegistry::TwoInputCreator two;
    // Registrator does not test this one: it is what remains when the other two are null.
    IEffectRegistry::VarInputCreator var;
};

// Takes the identifier by reference and keeps its address. Pass a CLASS_ID object that outlives
// the table; a string literal would compile through a temporary std::string that is gone by the
// time the rows are read.
RegistrationRow OneInput(const std::string& classId, IEffectRegistry::OneInputCreator create)
{
    // The braces fill the fields by position, so a change to the order of the fields in
    // RegistrationRow has to be made here and in the two helpers below as well.
    return {&classId, std::move(create), nullptr, nullptr};
}

RegistrationRow TwoInput(const std::string& classId, IEffectRegistry::TwoInputCreator create)
{
    // The first creator has to stay null: Registrator tests it first, and a creator there would
    // win over this one.
    return {&classId, nullptr, std::move(create), nullptr};
}

RegistrationRow VarInput(const std::string& classId, IEffectRegistry::VarInputCreator create)
{
    // With the first two creators null, the row falls through to the last branch in Registrator.
    return {&classId, nullptr, nullptr, std::move(create)};
}

// The effects in the order they are registered.
std::vector<RegistrationRow> RegistrationTable()
{
    using namespace Zelbor::Proc;
    // The helper has to fit the creator: most effects take one input, three take two (blend
    // palette, local luma, segmentation) and five a variable number (cutter, edge remove, matting,
    // remove background, stitcher). The order decides what is left after a refusal: if the
    // registry threw at the cutter row, the 13 rows before it would be registered and none from it
    // on. The list is close to alphabetical but not strictly so, as the gradient rows stand before
    // the face rows.
    return {
        OneInput(SettingsEffectAutoEnhance::CLASS_ID, &CreateAutoEnhance),
        OneInput(SettingsEffectAutoGlareRemove::CLASS_ID, &CreateAutoGlareRemove),
        OneInput(SettingsEffectBalanceLuma::CLASS_ID, &CreateBalanceLuma),
        OneInput(SettingsEffectBiColorToning::CLASS_ID, &CreateBiColorToning),
        OneInput(SettingsEffectBlackWhite::CLASS_ID, &CreateBlackWhite),
        TwoInput(SettingsEffectBlendPalette::CLASS_ID, &CreateBlendPalette),
        OneInput(SettingsEffectBlurBokeh::CLASS_ID, &CreateBlurBokeh),
        OneInput(SettingsEffectBlurRadial::CLASS_ID, &CreateBlurRadial),
        OneInput(SettingsEffectColorBalanceAuto::CLASS_ID, &CreateColorBalanceAuto),
        OneInput(SettingsEffectColoredGlass::CLASS_ID, &CreateColoredGlass),
        OneInput(SettingsEffectColorReduce::CLASS_ID, &CreateColorReduce),
        OneInput(SettingsEffectCreateVideo::CLASS_ID, &CreateCreateVideo),
        OneInput(SettingsEffectCustom::CLASS_ID, &CreateCustom),
        VarInput(SettingsEffectCutter::CLASS_ID, &CreateCutter),
        OneInput(SettingsEffectDeepAdjuster::CLASS_ID, &CreateDeepAdjuster),
        OneInput(SettingsEffectDeepAligner::CLASS_ID, &CreateDeepAligner),
        OneInput(SettingsEffectDeepColorizer::CLASS_ID, &CreateDeepColorizer),
        OneInput(SettingsEffectDeepDenoiser::CLASS_ID, &CreateDeepDenoiser),
        OneInput(SettingsEffectDeepEnhancer::CLASS_ID, &CreateDeepEnhancer),
        OneInput(SettingsEffectDeepLumaUpscaler::CLASS_ID, &CreateDeepLumaUpscaler),
        OneInput(SettingsEffectDeepRestorer::CLASS_ID, &CreateDeepRestorer),
        OneInput(SettingsEffectDeepRestorerEx::CLASS_ID, &CreateDeepRestorerEx),
        OneInput(SettingsEffectDeepSuperResolutor::CLASS_ID, &CreateDeepSuperResolutor),
        OneInput(SettingsEffectDetailsEnhance::CLASS_ID, &CreateDetailsEnhance),
        OneInput(SettingsEffectDirectionalAreaDeformation::CLASS_ID, &CreateDirectionalAreaDeformation),
        OneInput(SettingsEffectDrawFace::CLASS_ID, &CreateDrawFace),
        VarInput(SettingsEffectEdgeRemove::CLASS_ID, &CreateEdgeRemove),
        OneInput(SettingsEffectEmpty::CLASS_ID, &CreateEmpty),
        OneInput(SettingsEffectEyeExtending::CLASS_ID, &CreateEyeExtending),
        OneInput(SettingsEffectGradient::CLASS_ID, &CreateGradient),
        OneInput(SettingsEffectGradientPosterize::CLASS_ID, &CreateGradientPosterize),
        OneInput(SettingsEffectFaceMask::CLASS_ID, &CreateFaceMask),
        OneInput(SettingsEffectFaceRecognition::CLASS_ID, &CreateFaceRecognition),
        OneInput(SettingsEffectFaceThinning::CLASS_ID, &CreateFaceThinning),
        OneInput(SettingsEffectHistogram::CLASS_ID, &CreateHistogram),
        OneInput(SettingsEffectImplode::CLASS_ID, &CreateImplode),
        VarInput(SettingsEffectMatting::CLASS_ID, &CreateMatting),
        OneInput(SettingsEffectOilPaint::CLASS_ID, &CreateOilPaint),
        OneInput(SettingsEffectPixelate::CLASS_ID, &CreatePixelate),
        TwoInput(SettingsEffectReduceLocalLuma::CLASS_ID, &CreateReduceLocalLuma),
        VarInput(SettingsEffectRemoveBackground::CLASS_ID, &CreateRemoveBackground),
        OneInput(SettingsEffectReplaceChroma::CLASS_ID, &CreateReplaceChroma),
        TwoInput(SettingsEffectSegmentation::CLASS_ID, &CreateSegmentation),
        OneInput(SettingsEffectShapeMask::CLASS_ID, &CreateShapeMask),
        OneInput(SettingsEffectSketch::CLASS_ID, &CreateSketch),
        VarInput(SettingsEffectStitcher::CLASS_ID, &CreateStitcher),
        OneInput(SettingsEffectTiltShift::CLASS_ID, &CreateTiltShift),
        OneInput(SettingsEffectTintTemperature::CLASS_ID, &CreateTintTemperature),
        OneInput(SettingsEffectVignette::CLASS_ID, &CreateVignette),
        OneInput(SettingsEffectWhiteBalance::CLASS_ID, &CreateWhiteBalance),
    };
}

}  // namespace

// Registration stops at the first row the registry refuses; the rows before it stay registered.
void Registrator(IEffectRegistry* registry)
{
    // The same implementation name goes with every row. The caller must pass a registry that
    // exists, as it is used below without a test.
    const std::string& impl = Zelbor::Proc::ImplNames::ZELBOR;
    // The table is a temporary, which the range-based for keeps alive until the loop ends, so the
    // row may be a reference into it. It is built anew on each call. No result of the registry is
    // looked at here: a refusal ends the loop only as an exception, which goes on to the caller.
    for (const RegistrationRow& row : RegistrationTable()) {
        // The kind follows from which creator is present. OneInput rows stop at the first test and
        // TwoInput rows at the second; a row with neither is taken as variable-input without a
        // further test, so a row with no creator at all would also go that way, with an empty
        // creator.
        if (row.one)
            registry->RegisterOneInputEffect(*row.classId, impl, row.one, 0);
        else if (row.two)
            registry->RegisterTwoInputEffect(*row.classId, impl, row.two, 0);
        else
            registry->RegisterVarInputEffect(*row.classId, impl, row.var, 0);
    }
}
