#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the alpha extractor, which turns a frame into a grey frame of its alpha (no frame when it has
// none). No fields.
class MEDIACORE_EXPORT SettingsEffectAlphaExtractor : public Settings
{
public:
    static const std::string CLASS_ID;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectAlphaExtractor&) const { return true; }
    bool operator!=(const SettingsEffectAlphaExtractor& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
