#include <EditCore/Effects/AlphaExtractorSettings.h>

namespace Zelbor {
namespace DovizIded {

AlphaExtractorSettings::AlphaExtractorSettings() = default;

AlphaExtractorSettings::AlphaExtractorSettings(const Proc::SettingsEffectAlphaExtractor& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

AlphaExtractorSettings::~AlphaExtractorSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
