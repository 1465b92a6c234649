// How the runtime finds the operation effects: their implementation names, the default choice, and the
// identifiers that presets and the editing core name but that nothing provides.

#include "OperationEffectsTestSupport.h"

#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <PictureParams/SettingsEffectAcid.h>
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectBlurMotion.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectCompose.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawShape.h>
#include <PictureParams/SettingsEffectFindContours.h>
#include <PictureParams/SettingsEffectFloodFill.h>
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

#include <BaseRuntime/Exceptions/EffectException.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace OperationTests {
namespace {

bool Lists(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Each operation is registered under its implementation name and is the default until an effect
// plug-in registers one of its own; an image-effects implementation of the same identifier then wins.
TEST(OperationRegistrationTest, OperationsAreTheRuntimesOwn)
{
    Runtime runtime;
    const std::vector<std::string> oneInput = {SettingsEffectBlur::CLASS_ID,
                                               SettingsEffectSmartBlur::CLASS_ID,
                                               SettingsEffectColorBalance::CLASS_ID,
                                               SettingsEffectCLAHE::CLASS_ID,
                                               SettingsEffectVibrance::CLASS_ID,
                                               SettingsEffectSplitToning::CLASS_ID,
                                               SettingsEffectPosterize::CLASS_ID,
                                               SettingsEffectGrayscale::CLASS_ID,
                                               SettingsEffectNoiseVideo::CLASS_ID,
                                               SettingsEffectCharcoal::CLASS_ID,
                                               SettingsEffectMorphology::CLASS_ID,
                                               SettingsEffectRemapping::CLASS_ID,
                                               SettingsEffectDrawContours::CLASS_ID,
                                               SettingsEffectFindContours::CLASS_ID,
                                               SettingsEffectInverseDiffusion::CLASS_ID,
                                               SettingsEffectDrawShape::CLASS_ID,
                                               SettingsEffectSepia::CLASS_ID,
                                               SettingsEffectAcid::CLASS_ID,
                                               SettingsEffectShade::CLASS_ID};
    for (const std::string& id : oneInput) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Lists(runtime.factory->GetImplementationNames(id), OPENCV));
        const SP<IOneInputEffectVideo> effect = runtime.One(id);
        EXPECT_EQ(effect->GetSettingsBase().GetClassId(), id);
        EXPECT_THROW(runtime.Two(id), EffectException);
    }
    const std::vector<std::string> twoInput = {
        SettingsEffectCompose::CLASS_ID, SettingsEffectGuidedFilter::CLASS_ID,
        SettingsEffectMidEqualizer::CLASS_ID, SettingsEffectInpaint::CLASS_ID};
    for (const std::string& id : twoInput) {
        SCOPED_TRACE(id);
        EXPECT_EQ(runtime.Two(id)->GetSettingsBase().GetClassId(), id);
    }
    EXPECT_EQ(runtime.Two(SettingsEffectSegmentation::CLASS_ID, OPENCV)->GetSettingsBase().GetClassId(),
              SettingsEffectSegmentation::CLASS_ID);
    EXPECT_EQ(runtime.One(SettingsEffectOilPaint::CLASS_ID, IMAGEMAGICK)->GetSettingsBase().GetClassId(),
              SettingsEffectOilPaint::CLASS_ID);

    // The image-effects library's own segmentation and oil paint come first for the default choice.
    const SP<IEffectRegistry> imageEffects = runtime.registry->CreateRegistrar("ImageFx");
    imageEffects->RegisterTwoInputEffect(
        SettingsEffectSegmentation::CLASS_ID, ImplNames::ZELBOR,
        [](const SP<const IEffectFactory>& effects, const SP<const IFactoryDataVideo>&) {
            return effects->CreateTwoInputEffect(SettingsEffectCompose::CLASS_ID, ImplNames::DEFAULT,
                                                 nullptr);
        },
        0);
    EXPECT_EQ(runtime.Two(SettingsEffectSegmentation::CLASS_ID)->GetSettingsBase().GetClassId(),
              SettingsEffectCompose::CLASS_ID);
}

// Settings go in as callers hand them: equal settings change nothing, settings of another class throw
// std::bad_cast, and the contour finder's results come back through the settings.
TEST(OperationRegistrationTest, SettingsAsCallersHandThem)
{
    Runtime runtime;
    const SP<IOneInputEffectVideo> morphology = runtime.One(SettingsEffectMorphology::CLASS_ID);
    const SettingsEffectMorphology dilate(SettingsEffectMorphology::OPERATION_DILATE, 2,
                                          SettingsEffectMorphology::KERNEL_RECT, 2);
    EXPECT_TRUE(ApplySettings(*morphology, dilate));
    EXPECT_FALSE(ApplySettings(*morphology, dilate));
    EXPECT_TRUE(dynamic_cast<const SettingsEffectMorphology&>(morphology->GetSettingsBase()) == dilate);
    EXPECT_THROW(morphology->SetSettings(SettingsEffectBlur()), std::bad_cast);
    EXPECT_THROW(ApplySettings(*morphology, SettingsEffectBlur()), std::bad_cast);

    // The inverse diffusion's settings cannot compare through IsEqualTo; they are always taken.
    const SP<IOneInputEffectVideo> sharpen = runtime.One(SettingsEffectInverseDiffusion::CLASS_ID);
    EXPECT_TRUE(ApplySettings(*sharpen, SettingsEffectInverseDiffusion(30.0)));
    EXPECT_TRUE(ApplySettings(*sharpen, SettingsEffectInverseDiffusion(30.0)));

    // Reset brings back the effect's first settings.
    morphology->Reset();
    EXPECT_FALSE(dynamic_cast<const SettingsEffectMorphology&>(morphology->GetSettingsBase()) == dilate);

    // Null frames are refused as the interfaces say.
    SP<IDataVideo> none;
    EXPECT_THROW(morphology->Process(none), std::bad_cast);
}

// Effects that presets or the editing core name but that nothing provides are registered, take their
// settings, and throw "not available" instead of passing frames on unchanged.
TEST(OperationRegistrationTest, UnprovidedEffectsThrowNotAvailable)
{
    Runtime runtime;
    const std::vector<std::string> ids = {SettingsEffectBlurMotion::CLASS_ID,
                                          SettingsEffectFloodFill::CLASS_ID,
                                          "EFFECT_DETAILS_EX",
                                          "EFFECT_DREAMSCOPE"};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const SP<IOneInputEffectVideo> effect = runtime.One(id);
        EXPECT_EQ(effect->GetSettingsBase().GetClassId(), id);
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(3, 3, CV_8U, cv::Scalar(5)));
        try {
            effect->Process(frame);
            ADD_FAILURE() << "processed";
        } catch (const EffectException& e) {
            EXPECT_NE(std::string(e.what()).find("not available"), std::string::npos) << e.what();
        }
    }

    const SP<IOneInputEffectVideo> motion = runtime.One(SettingsEffectBlurMotion::CLASS_ID);
    SettingsEffectBlurMotion settings;
    settings.Value1 = 2.9;
    EXPECT_TRUE(ApplySettings(*motion, settings));
    EXPECT_NEAR(dynamic_cast<const SettingsEffectBlurMotion&>(motion->GetSettingsBase()).Value1, 2.9, 1e-9);
    EXPECT_THROW(ApplySettings(*motion, SettingsEffectBlur()), std::bad_cast);
}

}  // namespace
}  // namespace OperationTests
