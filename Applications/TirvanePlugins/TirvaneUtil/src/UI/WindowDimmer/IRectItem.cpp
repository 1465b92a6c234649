#include <TirvaneUtil/UI/WindowDimmer/IRectItem.h>

namespace Zelbor {
namespace Tirvane {

IRectItem::~IRectItem() = default;

}  // namespace Tirvane
}  // namespace Zelbor
