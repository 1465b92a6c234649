#pragma once

#include <TirvanePluginsInt/RequestResponse.h>

namespace Zelbor {
namespace Tirvane {

// Asks whoever is concerned whether a tool switch may happen.
class IRequestManager
{
public:
    // Every receiver answers before the call returns; the reply's accepted flag.
    virtual bool Request(RequestResponse& response) const = 0;
    virtual ~IRequestManager() = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
