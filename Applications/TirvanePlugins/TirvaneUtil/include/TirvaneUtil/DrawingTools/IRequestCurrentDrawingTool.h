#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace Tirvane {

class IDrawingTool;

// A widget that asks for the current drawing tool over the bus.
class TIRVANEUTIL_EXPORT IRequestCurrentDrawingTool
{
public:
    virtual ~IRequestCurrentDrawingTool();
    virtual void SetDrawingTool(IDrawingTool& tool) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
