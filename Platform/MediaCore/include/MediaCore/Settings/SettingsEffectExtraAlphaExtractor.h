#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the extra-alpha extractor: from a grey mask it derives the second extra alpha plane that
// frames of Format (a format without alpha) carry beside the mask. -1: no format yet.
class MEDIACORE_EXPORT SettingsEffectExtraAlphaExtractor : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectExtraAlphaExtractor() = default;
    explicit SettingsEffectExtraAlphaExtractor(int format) : Format(format) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectExtraAlphaExtractor& other) const { return Format == other.Format; }
    bool operator!=(const SettingsEffectExtraAlphaExtractor& other) const { return !(*this == other); }

    int Format = -1;
};

}  // namespace Proc
}  // namespace Zelbor
