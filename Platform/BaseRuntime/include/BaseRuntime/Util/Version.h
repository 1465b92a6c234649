#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <array>
#include <string>

namespace Zelbor {
namespace Core {

// A version of four numbers, most significant first.
class BASERUNTIME_EXPORT Version
{
public:
    Version() = default;
    Version(int major, int minor = 0, int build = 0, int revision = 0);

    int Major() const { return m_parts[0]; }
    int Minor() const { return m_parts[1]; }
    int Build() const { return m_parts[2]; }
    int Revision() const { return m_parts[3]; }
    int operator[](std::size_t index) const { return m_parts.at(index); }

    // The four numbers joined by the separator.
    std::string ToString(const std::string& separator = ".") const;

    bool operator==(const Version& other) const { return m_parts == other.m_parts; }
    bool operator!=(const Version& other) const { return m_parts != other.m_parts; }
    bool operator<(const Version& other) const { return m_parts < other.m_parts; }
    bool operator>(const Version& other) const { return other < *this; }
    bool operator<=(const Version& other) const { return !(other < *this); }
    bool operator>=(const Version& other) const { return !(*this < other); }

private:
    std::array<int, 4> m_parts{};
};

namespace Util {

// Reads up to four non-negative numbers separated by the separator ("2.1" is 2.1.0.0). A text with a
// part that is not a number, with more than four parts or with an empty separator gives 0.0.0.0.
BASERUNTIME_EXPORT Version VersionFromString(const std::string& text, const std::string& separator);

}  // namespace Util
}  // namespace Core
}  // namespace Zelbor
