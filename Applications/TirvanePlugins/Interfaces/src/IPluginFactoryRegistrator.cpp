#include <TirvanePluginsInt/IPluginFactoryRegistrator.h>

namespace Zelbor {
namespace Tirvane {

IPluginFactoryRegistrator::~IPluginFactoryRegistrator() = default;

}  // namespace Tirvane
}  // namespace Zelbor
