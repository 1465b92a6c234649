#pragma once

#include <BaseRuntime/Exceptions/Exception.h>

namespace Zelbor {
namespace Proc {

// Failures of the processing runtime and its effects.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, ProcException, Zelbor::Exception);

}  // namespace Proc
}  // namespace Zelbor
