#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <EditCore/Effects/SettingsEffectCustomFrame.h>

namespace Zelbor {
namespace DovizIded {

// A custom frame: the canvas a tool composes on in place of the image.
class EDITCORE_EXPORT CustomFrameSettings
    : public EffectSettingsOneInput<SettingsEffectCustomFrame, CustomFrameSettings>
{
public:
    CustomFrameSettings();
    explicit CustomFrameSettings(const SettingsEffectCustomFrame& settings);
    CustomFrameSettings(int pixelFormat, const Conf::FrameInfo& frameInfo, const Proc::Color& color,
                        const std::string& name, const std::string& fileName);
    ~CustomFrameSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
