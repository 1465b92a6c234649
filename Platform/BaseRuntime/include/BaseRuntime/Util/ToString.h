#pragma once

#include <sstream>
#include <string>

namespace Zelbor {
namespace Core {
namespace Utils {

// Every element written with operator<<, separated by the separator; empty for an empty range.
template <class Container>
std::string ToString(const Container& elements, const std::string& separator)
{
    std::ostringstream text;
    for (const auto& element : elements)
        text << element << separator;
    std::string result = text.str();
    if (!result.empty())
        result.resize(result.size() - separator.size());
    return result;
}

}  // namespace Utils
}  // namespace Core
}  // namespace Zelbor
