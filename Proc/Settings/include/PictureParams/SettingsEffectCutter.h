#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the tile cutter: the tile size, the padded size, an option and the pad colour. Equality: the
// five ints exact, then PadColor exact.
class PICTUREPARAMS_EXPORT SettingsEffectCutter : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectCutter(int tileWidth, int tileHeight, int paddedWidth, int paddedHeight)
        : TileWidth(tileWidth), TileHeight(tileHeight), PaddedWidth(paddedWidth), PaddedHeight(paddedHeight)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectCutter& other) const
    {
        return TileWidth == other.TileWidth && TileHeight == other.TileHeight &&
               PaddedWidth == other.PaddedWidth && PaddedHeight == other.PaddedHeight &&
               Option == other.Option && PadColor == other.PadColor;
    }
    bool operator!=(const SettingsEffectCutter& other) const { return !(*this == other); }

    int TileWidth;
    int TileHeight;
    int PaddedWidth;
    int PaddedHeight;
    int Option = 0;
    Proc::Color PadColor{0, 0, 0, 255};
};

}  // namespace Proc
}  // namespace Zelbor
