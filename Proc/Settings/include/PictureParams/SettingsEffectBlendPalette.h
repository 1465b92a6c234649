#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Zelbor {
namespace Proc {

// Settings of the palette blend: a palette from index to colour, the opacity and an offset.
// Equality: the same (index, colour) pairs in index order, then OffsetX, OffsetY, Opacity exact.
class PICTUREPARAMS_EXPORT SettingsEffectBlendPalette : public Settings
{
public:
    static const std::string CLASS_ID;

    using PaletteMap = std::map<std::uint8_t, Proc::Color>;

    SettingsEffectBlendPalette() = default;
    explicit SettingsEffectBlendPalette(const PaletteMap& palette) : Palette(palette) {}
    // Takes the map over: the source is left empty.
    explicit SettingsEffectBlendPalette(PaletteMap&& palette) : Palette(std::move(palette))
    {
        palette.clear();
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectBlendPalette& other) const;
    bool operator!=(const SettingsEffectBlendPalette& other) const { return !(*this == other); }

    PaletteMap Palette;
    int Opacity = 255;
    int OffsetX = 0;
    int OffsetY = 0;
};

}  // namespace Proc
}  // namespace Zelbor
