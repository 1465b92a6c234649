#include <ImageFx/Registrator.h>

#include <ImageFx/Effects/AutoEnhance.h>
#include <ImageFx/Effects/BalanceLuma.h>
#include <ImageFx/Effects/BiColorToning.h>
#include <ImageFx/Effects/BlackWhite.h>
#include <ImageFx/Effects/BlendPalette.h>
#include <ImageFx/Effects/ColorBalanceAuto.h>
#include <ImageFx/Effects/ColorReduce.h>
#include <ImageFx/Effects/DetailsEnhance.h>
#include <ImageFx/Effects/GradientPosterize.h>
#include <ImageFx/Effects/Histogram.h>
#include <ImageFx/Effects/ReduceLocalLuma.h>
#include <ImageFx/Effects/ReplaceChroma.h>
#include <ImageFx/Effects/TintTemperature.h>
#include <ImageFx/Effects/WhiteBalance.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectBlendPalette.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectGradientPosterize.h>
#include <PictureParams/SettingsEffectHistogram.h>
#include <PictureParams/SettingsEffectReduceLocalLuma.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <MediaCore/Settings/ImplNames.h>

#include <string>
#include <vector>

namespace {

using Zelbor::Proc::IEffectRegistry;

// One row of the library's effects: the settings class identifier, how many inputs the effect takes and
// its creator (of the kind the inputs ask for).
struct RegistrationRow
{
    int number;  // the row's place in the library's full list of effects
    const std::string* classId;
    IEffectRegistry::OneInputCreator one;
    IEffectRegistry::TwoInputCreator two;
    IEffectRegistry::VarInputCreator var;
};

RegistrationRow OneInput(int number, const std::string& classId, IEffectRegistry::OneInputCreator create)
{
    return {number, &classId, std::move(create), nullptr, nullptr};
}

RegistrationRow TwoInput(int number, const std::string& classId, IEffectRegistry::TwoInputCreator create)
{
    return {number, &classId, nullptr, std::move(create), nullptr};
}

// The effects in the order they are registered; rows keep their numbers so that effects of other
// sources slot in at theirs.
std::vector<RegistrationRow> RegistrationTable()
{
    using namespace Zelbor::Proc;
    return {
        OneInput(1, SettingsEffectAutoEnhance::CLASS_ID, &CreateAutoEnhance),
        OneInput(3, SettingsEffectBalanceLuma::CLASS_ID, &CreateBalanceLuma),
        OneInput(4, SettingsEffectBiColorToning::CLASS_ID, &CreateBiColorToning),
        OneInput(5, SettingsEffectBlackWhite::CLASS_ID, &CreateBlackWhite),
        TwoInput(6, SettingsEffectBlendPalette::CLASS_ID, &CreateBlendPalette),
        OneInput(9, SettingsEffectColorBalanceAuto::CLASS_ID, &CreateColorBalanceAuto),
        OneInput(11, SettingsEffectColorReduce::CLASS_ID, &CreateColorReduce),
        OneInput(23, SettingsEffectDetailsEnhance::CLASS_ID, &CreateDetailsEnhance),
        OneInput(30, SettingsEffectGradientPosterize::CLASS_ID, &CreateGradientPosterize),
        OneInput(34, SettingsEffectHistogram::CLASS_ID, &CreateHistogram),
        TwoInput(39, SettingsEffectReduceLocalLuma::CLASS_ID, &CreateReduceLocalLuma),
        OneInput(41, SettingsEffectReplaceChroma::CLASS_ID, &CreateReplaceChroma),
        OneInput(47, SettingsEffectTintTemperature::CLASS_ID, &CreateTintTemperature),
        OneInput(49, SettingsEffectWhiteBalance::CLASS_ID, &CreateWhiteBalance),
    };
}

}  // namespace

// Registration stops at the first row the registry refuses; the rows before it stay registered.
void Registrator(IEffectRegistry* registry)
{
    const std::string& impl = Zelbor::Proc::ImplNames::ZELBOR;
    for (const RegistrationRow& row : RegistrationTable()) {
        if (row.one)
            registry->RegisterOneInputEffect(*row.classId, impl, row.one, 0);
        else if (row.two)
            registry->RegisterTwoInputEffect(*row.classId, impl, row.two, 0);
        else
            registry->RegisterVarInputEffect(*row.classId, impl, row.var, 0);
    }
}
