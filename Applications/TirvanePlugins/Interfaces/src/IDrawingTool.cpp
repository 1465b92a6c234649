#include <TirvanePluginsInt/IDrawingTool.h>

namespace Zelbor {
namespace Tirvane {

IDrawingTool::~IDrawingTool() = default;

}  // namespace Tirvane
}  // namespace Zelbor
