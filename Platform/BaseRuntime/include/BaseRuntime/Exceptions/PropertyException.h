#pragma once

#include <BaseRuntime/Exceptions/CoreException.h>

namespace Zelbor {
namespace Core {

// A property tree was read as a type it does not hold, or a child is missing.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, PropertyException, CoreException);

}  // namespace Core
}  // namespace Zelbor
