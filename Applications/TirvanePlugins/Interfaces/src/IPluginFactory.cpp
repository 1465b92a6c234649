#include <TirvanePluginsInt/IPluginFactory.h>

namespace Zelbor {
namespace Tirvane {

IPluginFactory::~IPluginFactory() = default;

}  // namespace Tirvane
}  // namespace Zelbor
