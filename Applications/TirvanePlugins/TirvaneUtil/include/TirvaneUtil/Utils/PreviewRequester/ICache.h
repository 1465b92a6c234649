#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace RudidUtil {

// A cache whose owner can empty it.
class TIRVANEUTIL_EXPORT ICache
{
public:
    virtual ~ICache() = default;
    // Forgets everything cached so far.
    virtual void Reset() = 0;
};

}  // namespace RudidUtil
}  // namespace Zelbor
