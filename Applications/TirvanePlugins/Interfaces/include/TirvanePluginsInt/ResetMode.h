#pragma once

#include <QMetaType>

namespace Zelbor {
namespace Tirvane {

// What kind of reset is running, announced before and after it.
enum ResetMode : int
{
    ResetModeNone = 0,
    ResetModeRemoveAllText = 1,
    ResetModeAll = 2,
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::ResetMode)
