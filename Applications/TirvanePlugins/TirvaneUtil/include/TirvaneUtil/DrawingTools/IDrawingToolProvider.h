#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/IDrawingTool.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Tirvane {

// Hands out the current drawing tool: with reuse the one it has (made only when there is none), without
// reuse always a new one.
class TIRVANEUTIL_EXPORT IDrawingToolProvider
{
public:
    virtual SP<IDrawingTool> GetDrawingToolForCurrentPaintMode(bool reuse) const = 0;
    virtual ~IDrawingToolProvider();
};

}  // namespace Tirvane
}  // namespace Zelbor
