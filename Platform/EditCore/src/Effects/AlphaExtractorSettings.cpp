/*
 * Declares the alpha extractor effect and defines the constructors of its settings class, which
 * hand the processing settings to the one-input reflection base.
 */
#include <EditCore/Effects/AlphaExtractorSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Built without traits or a field list.
const EffectDeclaration<AlphaExtractorSettings> ALPHA_EXTRACTOR_SETTINGS_DECLARED;

}  // namespace

AlphaExtractorSettings::AlphaExtractorSettings() = default;

AlphaExtractorSettings::AlphaExtractorSettings(const Proc::SettingsEffectAlphaExtractor& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

AlphaExtractorSettings::~AlphaExtractorSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
