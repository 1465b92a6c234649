/*
 * Bundles eight integer parameters and a low/high pair into one copyable, comparable settings
 * object whose fields callers write directly.
 */
#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <array>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the edge removal. Equality: all ten ints exact.
class PICTUREPARAMS_EXPORT SettingsEffectEdgeRemove : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectEdgeRemove() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectEdgeRemove& other) const
    {
        return Params == other.Params && Low == other.Low && High == other.High;
    }
    bool operator!=(const SettingsEffectEdgeRemove& other) const { return !(*this == other); }

    // The empty braces zero all eight elements; without them a default-initialized object would
    // hold indeterminate ints, and operator== would read them.
    std::array<int, 8> Params{};
    int Low = 0;
    int High = 255;
};

}  // namespace Proc
}  // namespace Zelbor
