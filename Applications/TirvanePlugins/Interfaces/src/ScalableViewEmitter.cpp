#include <TirvanePluginsInt/ScalableViewEmitter.h>

namespace Zelbor {
namespace Tirvane {

ScalableViewEmitter::~ScalableViewEmitter() = default;

}  // namespace Tirvane
}  // namespace Zelbor
