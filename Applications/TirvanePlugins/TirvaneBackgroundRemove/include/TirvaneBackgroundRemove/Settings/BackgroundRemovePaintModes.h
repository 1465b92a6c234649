#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The background-removal tool's paint modes, in the order they are registered: the magnetic lasso, the
// object and background brushes, the selection eraser, the cut-out object's drag mode and the three edge
// brushes. Each pairs a drawing tool with the settings painter the document's painter works under; all
// belong to tool 8 and none is cached.
class TIRVANEBACKGROUNDREMOVE_EXPORT BackgroundRemovePaintModes
{
public:
    struct Mode
    {
        std::string name;
        IPaintToolsRegistrator::PaintMode mode;
    };

    static std::vector<Mode> Table();
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
