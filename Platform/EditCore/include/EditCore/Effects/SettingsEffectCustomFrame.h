#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The settings of a custom frame: a canvas of its own size and colour that takes the place of the image
// while a tool composes on it (the collage canvas). The name tells custom frames apart; the file name is
// the one the canvas is saved under.
class EDITCORE_EXPORT SettingsEffectCustomFrame : public Proc::Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectCustomFrame() = default;
    SettingsEffectCustomFrame(int pixelFormat, const Conf::FrameInfo& frameInfo, const Proc::Color& color,
                              const std::string& name, const std::string& fileName)
        : PixelFormat(pixelFormat), FrameInfo(frameInfo), Color(color), Name(name), FileName(fileName)
    {
    }

    const std::string& GetClassId() const override;
    Proc::Settings* Clone() const override;
    bool IsEqualTo(const Proc::Settings& other) const override;

    bool operator==(const SettingsEffectCustomFrame& other) const
    {
        return PixelFormat == other.PixelFormat && FrameInfo == other.FrameInfo && Color == other.Color &&
               Name == other.Name && FileName == other.FileName;
    }
    bool operator!=(const SettingsEffectCustomFrame& other) const { return !(*this == other); }

    // In the numbering of frames; 28 is BGRA.
    int PixelFormat = 28;
    Conf::FrameInfo FrameInfo;
    Proc::Color Color{0, 0, 0, 0};
    std::string Name;
    std::string FileName;
};

}  // namespace DovizIded
}  // namespace Zelbor
