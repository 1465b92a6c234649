#include <TirvanePluginsInt/IScalableView.h>

namespace Zelbor {
namespace Tirvane {

IScalableView::~IScalableView() = default;

}  // namespace Tirvane
}  // namespace Zelbor
