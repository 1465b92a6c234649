#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The adjust tool's paint modes, in the order they are registered: the default mode, then the brush,
// eraser, lasso, polygon, rectangle and magic-wand selections. Each pairs a drawing tool with the settings
// painter the document's painter works under; all belong to the adjust tool and none is cached.
class TIRVANEADJUST_EXPORT AdjustPaintModes
{
public:
    struct Mode
    {
        std::string name;
        IPaintToolsRegistrator::PaintMode mode;
    };

    static std::vector<Mode> Table();
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
