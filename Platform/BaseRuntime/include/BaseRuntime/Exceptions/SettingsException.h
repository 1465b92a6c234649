#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// Effect settings that an effect cannot use.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, SettingsException, ProcException);

}  // namespace Proc
}  // namespace Zelbor
