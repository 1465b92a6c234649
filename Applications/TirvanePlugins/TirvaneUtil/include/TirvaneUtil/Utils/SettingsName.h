#pragma once

#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace Settings {

// The preferences key of a value: the prefix and "_" when there is a prefix, then first and second
// as they are. Every library builds its keys here, so a key written by one is found by another.
inline std::string Name(const std::string& first, const std::string& second, const std::string& prefix)
{
    std::string name = prefix;
    if (!prefix.empty())
        name += "_";
    name += first;
    name += second;
    return name;
}

// The product preference that keeps the last document's session for the next start (default on).
inline const std::string SHOW_LAST_SESSION = "SHOW_LAST_SESSION";

}  // namespace Settings
}  // namespace RudidUtil
}  // namespace Zelbor
