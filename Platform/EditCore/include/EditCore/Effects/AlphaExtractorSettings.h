/*
 * Wraps the alpha extractor settings as an effect; the base template takes this class as its own
 * argument and supplies everything except construction and destruction.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>

namespace Zelbor {
namespace DovizIded {

// The extraction of the alpha plane.
class EDITCORE_EXPORT AlphaExtractorSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectAlphaExtractor, AlphaExtractorSettings>
{
public:
    AlphaExtractorSettings();
    // Explicit, so a bare settings value never converts to an effect silently.
    explicit AlphaExtractorSettings(const Proc::SettingsEffectAlphaExtractor& settings);
    ~AlphaExtractorSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
