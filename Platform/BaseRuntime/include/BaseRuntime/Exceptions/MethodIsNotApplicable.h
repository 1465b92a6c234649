#pragma once

#include <BaseRuntime/Exceptions/CoreException.h>

namespace Zelbor {
namespace Core {

// An operation was called on a property of a type it does not apply to.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, MethodIsNotApplicable, CoreException);

}  // namespace Core
}  // namespace Zelbor
