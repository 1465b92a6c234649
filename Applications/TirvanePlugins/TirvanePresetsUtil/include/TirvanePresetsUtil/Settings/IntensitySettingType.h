#pragma once

#include <QMetaType>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// The kinds of intensity settings (IIntensitySetting::GetType).
enum class IntensitySettingType : int
{
    Empty = 0,
    Blending = 1,
    Slider = 2,
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvanePresets::IntensitySettingType)
