#pragma once

// What the presets tests share: effects the editing core knows, serializer nodes from JSON text and the
// text of thrown errors.

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <TirvaneUtil/Utils/InvokeEffectHelper.h>

#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace Testing {

// A per-pixel effect with a double parameter ("Threshold") and one with an int parameter ("Strength").
inline const std::string& Sepia()
{
    return Proc::SettingsEffectSepia::CLASS_ID;
}

inline const std::string& Vibrance()
{
    return Proc::SettingsEffectVibrance::CLASS_ID;
}

inline DovizIded::IEffectSettings::Ptr Effect(const std::string& classId, const std::string& parameter = {},
                                              double value = 0.0)
{
    DovizIded::IEffectSettings::Ptr effect = DovizIded::IEffectSettings::CreateEffectSettings(classId);
    if (!parameter.empty())
        InvokeEffectHelper::InvokeSet(parameter, effect, value);
    return effect;
}

inline double Parameter(const DovizIded::IEffectSettings::Ptr& effect, const std::string& parameter)
{
    return InvokeEffectHelper::InvokeGet(parameter, effect);
}

inline SP<const RudidUtil::ISerializer> Node(const std::string& json)
{
    return RudidUtil::SerializerString::Create(json);
}

// The message of the std::invalid_argument that call throws, without the call stack; "nothing thrown"
// otherwise.
inline std::string InvalidArgument(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::invalid_argument& e) {
        const std::string text = e.what();
        return text.substr(0, text.find('\n'));
    }
    return "nothing thrown";
}

}  // namespace Testing
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
