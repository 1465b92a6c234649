#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The retouch tool's twenty-nine paint modes, in the order they are registered: the click modes, the
// wrinkle brush, the face modes, the reshape modes, the colour brushes and erasers, then the skin, mascara
// and teeth brushes and erasers. Each pairs a drawing tool with the settings painter the document's painter
// works under; all belong to the retouch tool (22) and none is cached.
class TIRVANERETOUCH_EXPORT RetouchPaintModes
{
public:
    struct Mode
    {
        std::string name;
        IPaintToolsRegistrator::PaintMode mode;
    };

    static std::vector<Mode> Table();
    // Registers the table in the process-wide registry (a name registered before is replaced).
    static void Register();
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
