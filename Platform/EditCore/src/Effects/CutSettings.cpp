/*
 * Declares the cut effect with its contours as the one reflected field, and defines the settings
 * class with two factories.
 */
#include <EditCore/Effects/CutSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<CutSettings> CUT_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<SettingsEffectCut>().Add("Contours", &SettingsEffectCut::Contours).Build());

}  // namespace

CutSettings::CutSettings() = default;

CutSettings::CutSettings(const SettingsEffectCut& settings) : EffectSettingsOneInput(settings) {}

CutSettings::~CutSettings() = default;

// A null pointer is accepted and gives a cut with default-constructed contours. Both cases end in
// the overload taking a list.
SP<CutSettings> CutSettings::Create(const SP<const IMaskContours>& contours)
{
    return Create(contours ? contours->GetContours(0, 0, 0) : IMaskContours::Contours());
}

SP<CutSettings> CutSettings::Create(const std::vector<SettingsEffectCut::Contour>& contours)
{
    return SP<CutSettings>(new CutSettings(SettingsEffectCut(contours)));
}

}  // namespace DovizIded
}  // namespace Zelbor
