#pragma once

#include <BaseRuntime/Exceptions/Exception.h>

namespace Zelbor {
namespace Core {

// Failures of the runtime's core services.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, CoreException, Zelbor::Exception);

}  // namespace Core
}  // namespace Zelbor
