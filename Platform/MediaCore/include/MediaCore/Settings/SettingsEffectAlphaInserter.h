#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the alpha inserter, a two-input effect that makes its grey second frame the alpha of the first.
// No fields.
class MEDIACORE_EXPORT SettingsEffectAlphaInserter : public Settings
{
public:
    static const std::string CLASS_ID;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectAlphaInserter&) const { return true; }
    bool operator!=(const SettingsEffectAlphaInserter& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
