#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <boost/rational.hpp>

#include <string>

namespace Zelbor {
namespace Core {

// Reads "n/d" or a plain integer "n" (each part with an optional sign, the whole text may be surrounded
// by spaces) into ratio. Answers false and leaves ratio as it was for any other text, a zero
// denominator, or a value that does not fit.
BASERUNTIME_EXPORT bool RatioFromString(const std::string& text, boost::rational<long long>& ratio);

// The ratio as "n/d" in lowest terms, the sign on the numerator ("3/1" for a whole number).
BASERUNTIME_EXPORT std::string StringFromRatio(const boost::rational<long long>& ratio);

}  // namespace Core
}  // namespace Zelbor
