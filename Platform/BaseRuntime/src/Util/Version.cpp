/*
 * Turns a version of four integers into text and back, with a separator chosen by the caller.
 * Parsing cuts the text at each separator and reads every piece as an unsigned decimal number. One
 * bad piece, or more than four pieces, gives a default Version instead of an error.
 */
#include <BaseRuntime/Util/Version.h>

#include <boost/algorithm/string/trim.hpp>

#include <vector>

namespace Zelbor {
namespace Core {

Version::Version(int major, int minor, int build, int revision) : m_parts{major, minor, build, revision} {}

std::string Version::ToString(const std::string& separator) const
{
    std::string text;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (i)
            text += separator;
        text += std::to_string(m_parts[i]);
    }
    return text;
}

namespace Util {
namespace {

bool ReadPart(const std::string& text, int& value)
{
    // Nine digits at most keep the value at or below 999999999, so the int cannot overflow.
    const std::string part = boost::algorithm::trim_copy(text);
    if (part.empty() || part.size() > 9)
        return false;
    value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

Version VersionFromString(const std::string& text, const std::string& separator)
{
    // An empty separator would be found at start again and again, and the loop below would never
    // end.
    if (separator.empty())
        return {};
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        // Adjacent or trailing separators produce an empty piece, which ReadPart rejects.
        parts.push_back(text.substr(start, found == std::string::npos ? std::string::npos : found - start));
        if (found == std::string::npos)
            break;
        start = found + separator.size();
    }
    if (parts.size() > 4)
        return {};
    // Parts not given stay 0, so "1.2" gives 1, 2, 0, 0.
    std::array<int, 4> numbers{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!ReadPart(parts[i], numbers[i]))
            return {};
    }
    return Version(numbers[0], numbers[1], numbers[2], numbers[3]);
}

}  // namespace Util
}  // namespace Core
}  // namespace Zelbor
