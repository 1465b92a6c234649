#include <TirvanePluginsInt/IRestorable.h>

namespace Zelbor {
namespace Tirvane {

const std::string IRestorable::VALUE = "Value";

IRestorable::~IRestorable() = default;

}  // namespace Tirvane
}  // namespace Zelbor
