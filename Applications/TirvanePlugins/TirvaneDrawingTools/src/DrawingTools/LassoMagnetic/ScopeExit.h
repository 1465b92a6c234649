#pragma once

#include <functional>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Runs the function when the scope ends, also by an exception.
class ScopeExit
{
public:
    explicit ScopeExit(std::function<void()> function) : m_function(std::move(function)) {}
    ~ScopeExit() { m_function(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> m_function;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
