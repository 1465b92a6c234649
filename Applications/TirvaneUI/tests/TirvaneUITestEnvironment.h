#pragma once

#include <QString>

#include <functional>

namespace Zelbor {
namespace Testing {

// Starts the processing runtime once per process (documents need it).
void StartRuntime();

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

// Gets documents ready to be made: their temporary folder inside folder and an edition, written there,
// whose names they read. False when the edition file cannot be written.
bool UseDocumentSettings(const QString& folder);
// Takes both back.
void ResetDocumentSettings();

// Tool plug-ins load from the fixture tools built beside the tests, none disabled; and back to the
// defaults, with the loader's records forgotten.
void UseFixtureTools();
void ResetFixtureTools();

}  // namespace Testing
}  // namespace Zelbor
