#pragma once

#include <functional>

namespace Zelbor {
namespace Testing {

// Starts the processing runtime once per process (documents need it).
void StartRuntime();

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

}  // namespace Testing
}  // namespace Zelbor
