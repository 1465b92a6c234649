#include <EditCore/Effects/CustomFrameSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<CustomFrameSettings> CUSTOM_FRAME_SETTINGS_DECLARED;

}  // namespace

CustomFrameSettings::CustomFrameSettings() = default;

CustomFrameSettings::CustomFrameSettings(const SettingsEffectCustomFrame& settings)
    : EffectSettingsOneInput(settings)
{
}

CustomFrameSettings::~CustomFrameSettings() = default;

CustomFrameSettings::CustomFrameSettings(int pixelFormat, const Conf::FrameInfo& frameInfo,
                                         const Proc::Color& color, const std::string& name,
                                         const std::string& fileName)
    : EffectSettingsOneInput(SettingsEffectCustomFrame(pixelFormat, frameInfo, color, name, fileName))
{
}

}  // namespace DovizIded
}  // namespace Zelbor
