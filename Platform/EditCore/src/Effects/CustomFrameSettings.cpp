/*
 * Declares the custom frame effect and defines its settings class, which can also be built from
 * separate values. The reflected list is flat: size and aspect live in the nested FrameInfo but
 * are named beside the direct fields.
 */
#include <EditCore/Effects/CustomFrameSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

using CustomFrameFields = SettingsEffectCustomFrame;

// A member pointer cannot reach into the nested FrameInfo, so these four fields use accessors.
// Each returns a reference, which lets one function serve both reading and writing, and the value
// type is written out as the template argument.
const EffectDeclaration<CustomFrameSettings> CUSTOM_FRAME_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<CustomFrameFields>()
        .Add("PixelFormat", &CustomFrameFields::PixelFormat)
        .Add<std::uint32_t>("Width", [](CustomFrameFields& s) -> std::uint32_t& { return s.FrameInfo.width; })
        .Add<std::uint32_t>("Height",
                            [](CustomFrameFields& s) -> std::uint32_t& { return s.FrameInfo.height; })
        .Add<std::int32_t>("AspectNum",
                           [](CustomFrameFields& s) -> std::int32_t& { return s.FrameInfo.aspectNum; })
        .Add<std::int32_t>("AspectDen",
                           [](CustomFrameFields& s) -> std::int32_t& { return s.FrameInfo.aspectDen; })
        .Add("Color", &CustomFrameFields::Color)
        .Add("Name", &CustomFrameFields::Name)
        .Add("FileName", &CustomFrameFields::FileName)
        .Build());

}  // namespace

CustomFrameSettings::CustomFrameSettings() = default;

CustomFrameSettings::CustomFrameSettings(const SettingsEffectCustomFrame& settings)
    : EffectSettingsOneInput(settings)
{
}

CustomFrameSettings::~CustomFrameSettings() = default;

// Packs the values into one SettingsEffectCustomFrame for the base.
CustomFrameSettings::CustomFrameSettings(int pixelFormat, const Conf::FrameInfo& frameInfo,
                                         const Proc::Color& color, const std::string& name,
                                         const std::string& fileName)
    : EffectSettingsOneInput(SettingsEffectCustomFrame(pixelFormat, frameInfo, color, name, fileName))
{
}

}  // namespace DovizIded
}  // namespace Zelbor
