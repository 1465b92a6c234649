#pragma once

#include <map>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The parameters of a usage-statistics event: values by key.
using ParamListString = std::map<std::string, std::string>;

}  // namespace DovizIded
}  // namespace Zelbor
