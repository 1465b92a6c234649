#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {
namespace Core {

// Marks of stack frames for crash reports on systems that collect them; nothing to do on this platform.
class BASERUNTIME_EXPORT StackDebugInfo
{
public:
    // One marked frame, open from its construction to its destruction.
    class Descr
    {
    public:
        Descr(const char* /*sourcePath*/, const char* /*function*/) {}
        Descr(const Descr&) = delete;
        Descr& operator=(const Descr&) = delete;
    };
};

}  // namespace Core
}  // namespace Zelbor
