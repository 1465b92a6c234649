#pragma once

#include <QMetaType>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// A tuning gesture on a preset: its end and its start.
enum class TuneSettingType : int
{
    Stop = 0,
    Start = 1,
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvanePresets::TuneSettingType)
