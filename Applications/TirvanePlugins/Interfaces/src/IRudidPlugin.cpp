#include <TirvanePluginsInt/IRudidPlugin.h>

namespace Zelbor {
namespace Tirvane {

IRudidPlugin::~IRudidPlugin() = default;

}  // namespace Tirvane
}  // namespace Zelbor
