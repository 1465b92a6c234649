#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <functional>
#include <string>
#include <utility>

namespace Zelbor {
namespace Proc {

// Settings of the remapping effect of the processing runtime: Map gives, for an output pixel (x, y), the
// source position to sample. Rows, when set, gives the same positions a run of pixels at a time: for
// count pixels of row y from column x on, it writes count (x, y) pairs of floats into positions, each
// equal to what Map gives for that pixel; the remapping then uses it for full-resolution planes instead of
// calling Map per pixel. Never equal to anything, its own clone included: operator== and IsEqualTo
// (after the class check) are always false.
class PICTUREPARAMS_EXPORT SettingsEffectRemapping : public Settings
{
public:
    static const std::string CLASS_ID;

    using MapFunction = std::function<std::pair<float, float>(int, int)>;
    using RowFunction = std::function<void(int y, int x, int count, float* positions)>;

    // Keeps copies of the callables.
    explicit SettingsEffectRemapping(MapFunction map, RowFunction rows = RowFunction())
        : Map(std::move(map)), Rows(std::move(rows))
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectRemapping&) const { return false; }
    bool operator!=(const SettingsEffectRemapping& other) const { return !(*this == other); }

    MapFunction Map;
    RowFunction Rows;
};

}  // namespace Proc
}  // namespace Zelbor
