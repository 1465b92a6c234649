#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <list>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace Configuration {

// The names of the modules the application is built of, in their fixed order (UTF-8): the outside
// libraries of the application frame, Qt's own resources ("qt"), the application, its shared libraries
// and the fourteen tool plug-ins. The theme style sheets are looked for per module, and the application's
// configure sequence takes the list as its module list.
TIRVANEUTIL_EXPORT std::list<std::string> GetModuleNames();

}  // namespace Configuration
}  // namespace Tirvane
}  // namespace Zelbor
