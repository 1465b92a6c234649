#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <functional>
#include <string>
#include <utility>

namespace Zelbor {
namespace Proc {

// Settings of the remapping effect of the processing runtime: Map gives, for an output pixel (x, y), the
// source position to sample. Never equal to anything, its own clone included: operator== and IsEqualTo
// (after the class check) are always false.
class PICTUREPARAMS_EXPORT SettingsEffectRemapping : public Settings
{
public:
    static const std::string CLASS_ID;

    using MapFunction = std::function<std::pair<float, float>(int, int)>;

    // Keeps a copy of the callable.
    explicit SettingsEffectRemapping(MapFunction map) : Map(std::move(map)) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectRemapping&) const { return false; }
    bool operator!=(const SettingsEffectRemapping& other) const { return !(*this == other); }

    MapFunction Map;
};

}  // namespace Proc
}  // namespace Zelbor
