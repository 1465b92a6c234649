#pragma once

#include <Tirvane/TirvaneExport.h>

#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The editing window's tool libraries that this build makes.
TIRVANE_EXPORT std::set<std::string> BuiltToolLibraries();

// Puts the editing window's tool libraries that this build does not make on the plug-in loader's
// disabled list, so that the window leaves them out instead of refusing to start. A library the build
// makes that then fails to load still stops the start.
TIRVANE_EXPORT void DisableToolLibrariesNotBuilt();

// The processing runtime's default effect plug-ins that this build makes, in the runtime's order: the
// ones the program asks the runtime to load. One of them missing at run time is an error; one the build
// does not make is left out.
TIRVANE_EXPORT std::vector<std::string> BuiltDefaultEffectPlugins();

}  // namespace Tirvane
}  // namespace Zelbor
