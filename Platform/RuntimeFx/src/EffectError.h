#pragma once

#include <string>

namespace Zelbor {
namespace RuntimeFx {

// Throws Proc::EffectException with the description, naming the file when one is given.
[[noreturn]] void ThrowEffectError(const std::string& description,
                                   const std::string& filename = std::string());

}  // namespace RuntimeFx
}  // namespace Zelbor
