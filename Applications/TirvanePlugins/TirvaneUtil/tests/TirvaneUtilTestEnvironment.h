#pragma once

#include <functional>

namespace Zelbor {
namespace App {
class Application;
}  // namespace App

namespace Testing {

// The application object every test of the library runs with (a QApplication).
App::Application& TestApplication();

// Starts the processing runtime once per process, with the effects and image decoders of RuntimeFx (from
// the library folder).
void StartRuntime();

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

}  // namespace Testing
}  // namespace Zelbor
