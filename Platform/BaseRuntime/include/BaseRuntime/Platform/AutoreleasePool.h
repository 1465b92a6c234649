#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {
namespace Core {

// Scope of an autorelease pool on systems that have one; nothing to do on this platform.
class BASERUNTIME_EXPORT AutoreleasePool
{
public:
    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
};

}  // namespace Core
}  // namespace Zelbor
