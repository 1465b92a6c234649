#pragma once

#include <FormatInfo/Serialization/ISerializer.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace ShapeValues {

// The text a real that is not a number is written as.
constexpr const char* NOT_A_NUMBER = "nan";

// A real that may be not a number: such a value is written as the text NOT_A_NUMBER and read back.
inline void WriteReal(const SP<RudidUtil::ISerializer>& serializer, const std::string& key, double value)
{
    if (std::isnan(value))
        serializer->WriteString(key, NOT_A_NUMBER);
    else
        serializer->WriteDouble(key, value);
}

inline double ReadReal(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                       double value)
{
    if (!serializer->Has(key))
        return value;
    if (serializer->ReadString(key, std::string()) == NOT_A_NUMBER)
        return std::numeric_limits<double>::quiet_NaN();
    return serializer->ReadDouble(key, value);
}

}  // namespace ShapeValues
}  // namespace DovizIded
}  // namespace Zelbor
