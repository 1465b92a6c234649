/*
 * Converts between text such as "6/4" and a boost::rational in lowest terms. Parsing trims the
 * outer whitespace, splits at the first slash, reads each side as a whole integer and reduces the
 * pair as unsigned magnitudes before a rational is built. The output argument is written only on
 * success. Formatting prints both parts, so 3 becomes "3/1", which parses back to the same value.
 */
#include <BaseRuntime/Property/Ratio.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <numeric>
#include <system_error>

namespace Zelbor {
namespace Core {
namespace {

bool IsSpace(char c)
{
    // std::isspace is undefined for negative values, which a plain char can hold for bytes above
    // 127.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads an optionally signed decimal integer filling [begin, end) exactly.
bool ParseInteger(const char* begin, const char* end, long long& value)
{
    if (begin != end && *begin == '+') {
        ++begin;
        // "+-5" is no number.
        if (begin != end && *begin == '-')
            return false;
    }
    if (begin == end)
        return false;
    // from_chars accepts a minus but neither a plus nor leading whitespace, so "1/ 2" fails;
    // comparing ptr with end rejects "12x".
    const std::from_chars_result result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::uint64_t Magnitude(long long value)
{
    // Subtracting in unsigned arithmetic yields 2^63 for the lowest long long, whose signed
    // negation would overflow.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

}  // namespace

bool RatioFromString(const std::string& text, boost::rational<long long>& ratio)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin != end && IsSpace(*begin))
        ++begin;
    while (end != begin && IsSpace(*(end - 1)))
        --end;

    // Without a slash the scan stops at end and the denominator stays 1; a second slash falls into
    // the denominator and fails there.
    const char* slash = begin;
    while (slash != end && *slash != '/')
        ++slash;

    long long numerator = 0;
    long long denominator = 1;
    if (!ParseInteger(begin, slash, numerator))
        return false;
    if (slash != end && !ParseInteger(slash + 1, end, denominator))
        return false;
    if (denominator == 0)
        return false;

    // Reduce on magnitudes: boost::rational cannot itself reduce or negate values at the edge of the
    // range, and holds a numerator of -2^63 only over 1.
    const bool negative = (numerator < 0) != (denominator < 0);
    std::uint64_t top = Magnitude(numerator);
    std::uint64_t bottom = Magnitude(denominator);
    // The denominator is not zero here, so the divisor is at least 1; 0/5 has divisor 5 and
    // becomes 0/1.
    const std::uint64_t divisor = std::gcd(top, bottom);
    top /= divisor;
    bottom /= divisor;

    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
    // "1/-9223372036854775808" fails here, while a numerator of 2 reduces the denominator to 2^62
    // and passes.
    if (bottom > kMax)
        return false;
    if (negative && top == kMax + 1) {
        if (bottom != 1)
            return false;
        ratio = boost::rational<long long>(std::numeric_limits<long long>::min());
        return true;
    }
    if (top > kMax)
        return false;
    const long long signedTop = negative ? -static_cast<long long>(top) : static_cast<long long>(top);
    ratio = boost::rational<long long>(signedTop, static_cast<long long>(bottom));
    return true;
}

std::string StringFromRatio(const boost::rational<long long>& ratio)
{
    return std::to_string(ratio.numerator()) + "/" + std::to_string(ratio.denominator());
}

}  // namespace Core
}  // namespace Zelbor
