#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {
namespace Core {

// System event hooks held for the life of their owner on systems that need them; nothing to do on
// this platform.
class BASERUNTIME_EXPORT Hooker
{
public:
    explicit Hooker(bool /*enabled*/) {}
    Hooker(const Hooker&) = delete;
    Hooker& operator=(const Hooker&) = delete;
};

}  // namespace Core
}  // namespace Zelbor
