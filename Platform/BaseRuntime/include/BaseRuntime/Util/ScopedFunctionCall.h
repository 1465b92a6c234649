#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <functional>

namespace Zelbor {
namespace Core {

// Runs its first function when it is made and its second when it goes out of scope, however the
// scope is left. Either may be empty.
class BASERUNTIME_EXPORT ScopedFunctionCall
{
public:
    ScopedFunctionCall(const std::function<void()>& onEnter, std::function<void()> onExit);
    ScopedFunctionCall(const ScopedFunctionCall&) = delete;
    ScopedFunctionCall& operator=(const ScopedFunctionCall&) = delete;
    // A failure of the exit function is logged, never thrown.
    ~ScopedFunctionCall();

private:
    std::function<void()> m_onExit;
};

}  // namespace Core
}  // namespace Zelbor
