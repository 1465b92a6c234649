/*
 * Fills the effect registry with the operation effects, pairing the class identifier of a settings
 * type with the function that creates its effect. Two tables keep one-input and two-input creators
 * apart, because each kind goes to its own registry method; oil paint and the unavailable
 * identifiers follow separately. The code hands over creators and builds no effect itself. The
 * tables refer to the identifier strings instead of copying them, so those strings must be
 * initialised before the call.
 */
#include "../Registration.h"

#include "OperationCreators.h"

#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectAcid.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectCompose.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawShape.h>
#include <PictureParams/SettingsEffectFindContours.h>
#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectGuidedFilter.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectInverseDiffusion.h>
#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectRemapping.h>
#include <PictureParams/SettingsEffectSegmentation.h>
#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectShade.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <string>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {

// The operation effects, under OPENCV_IMPL (oil paint under IMAGEMAGICK_IMPL, as its wrapper in the
// image-effects library asks for it), then the identifiers nothing provides.
void RegisterOperationEffects(Proc::IEffectRegistry& registry)
{
    using namespace Operations;
    using namespace Proc;

    // A new one-input effect needs its settings header above, its creator declared in
    // OperationCreators.h and a pair here.
    const std::pair<const std::string&, IEffectRegistry::OneInputCreator> oneInput[] = {
        {SettingsEffectBlur::CLASS_ID, &CreateBlur},
        {SettingsEffectSmartBlur::CLASS_ID, &CreateSmartBlur},
        {SettingsEffectColorBalance::CLASS_ID, &CreateColorBalance},
        {SettingsEffectCLAHE::CLASS_ID, &CreateClahe},
        {SettingsEffectVibrance::CLASS_ID, &CreateVibrance},
        {SettingsEffectSplitToning::CLASS_ID, &CreateSplitToning},
        {SettingsEffectPosterize::CLASS_ID, &CreatePosterize},
        {SettingsEffectGrayscale::CLASS_ID, &CreateGrayscale},
        {SettingsEffectNoiseVideo::CLASS_ID, &CreateNoise},
        {SettingsEffectCharcoal::CLASS_ID, &CreateCharcoal},
        {SettingsEffectMorphology::CLASS_ID, &CreateMorphology},
        {SettingsEffectRemapping::CLASS_ID, &CreateRemapping},
        {SettingsEffectDrawContours::CLASS_ID, &CreateDrawContours},
        {SettingsEffectFindContours::CLASS_ID, &CreateFindContours},
        {SettingsEffectInverseDiffusion::CLASS_ID, &CreateInverseDiffusion},
        {SettingsEffectDrawShape::CLASS_ID, &CreateDrawShape},
        {SettingsEffectSepia::CLASS_ID, &CreateSepia},
        {SettingsEffectAcid::CLASS_ID, &CreateAcid},
        {SettingsEffectShade::CLASS_ID, &CreateShade},
    };
    // The implementation name should match the one the effect gives its base class, as Vibrance
    // does with OPENCV_IMPL; otherwise GetEffectId would report another name than the registered
    // one.
    for (const auto& entry : oneInput)
        registry.RegisterOneInputEffect(entry.first, OPENCV_IMPL, entry.second, 0);

    // These creators return effects whose Process also takes a second, read-only frame, so they
    // cannot join the table above.
    const std::pair<const std::string&, IEffectRegistry::TwoInputCreator> twoInput[] = {
        {SettingsEffectCompose::CLASS_ID, &CreateCompose},
        {SettingsEffectGuidedFilter::CLASS_ID, &CreateGuidedFilter},
        {SettingsEffectMidEqualizer::CLASS_ID, &CreateMidEqualizer},
        {SettingsEffectInpaint::CLASS_ID, &CreateInpaint},
        {SettingsEffectSegmentation::CLASS_ID, &CreateGrabCutSegmentation},
    };
    for (const auto& entry : twoInput)
        registry.RegisterTwoInputEffect(entry.first, OPENCV_IMPL, entry.second, 0);

    // Kept out of the table because the loop over it registers under OPENCV_IMPL.
    registry.RegisterOneInputEffect(SettingsEffectOilPaint::CLASS_ID, ImplRudidNames::IMAGEMAGICK,
                                    &CreateOilPaint, 0);

    // The creator is given only the two factories, so the lambda has to carry the identifier. It
    // captures a copy, which stays valid however late the creator runs.
    for (const std::string& classId : GetUnavailableEffectIds()) {
        registry.RegisterOneInputEffect(
            classId, UNAVAILABLE_IMPL,
            [classId](EffectFactoryRef effects, FrameFactoryRef frames) {
                return CreateUnavailable(classId, effects, frames);
            },
            0);
    }
}

}  // namespace RuntimeFx
}  // namespace Zelbor
