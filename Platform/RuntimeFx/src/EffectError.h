#pragma once

#include <RuntimeFx/RuntimeFxExport.h>

#include <string>

namespace Zelbor {
namespace RuntimeFx {

// Throws Proc::EffectException with the description, naming the file when one is given. Exported for
// the operations plug-in.
[[noreturn]] RUNTIMEFX_EXPORT void ThrowEffectError(const std::string& description,
                                                    const std::string& filename = std::string());

}  // namespace RuntimeFx
}  // namespace Zelbor
