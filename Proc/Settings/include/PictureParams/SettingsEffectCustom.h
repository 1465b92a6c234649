#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/RefCount/SP.h>

#include <functional>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the callback effect: Function receives the frame (a reference to its SP) and processes it in
// place or replaces it. Two such settings are never equal: IsEqualTo (after the class check) and operator==
// are always false.
class PICTUREPARAMS_EXPORT SettingsEffectCustom : public Settings
{
public:
    static const std::string CLASS_ID;

    using FunctionType = std::function<void(SP<IDataVideo>&)>;

    SettingsEffectCustom() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectCustom&) const { return false; }
    bool operator!=(const SettingsEffectCustom& other) const { return !(*this == other); }

    FunctionType Function;
};

}  // namespace Proc
}  // namespace Zelbor
