#include <TirvaneUtil/UI/Sliders/IWidgetNameAccessible.h>

namespace Zelbor {
namespace Tirvane {

IWidgetNameAccessible::~IWidgetNameAccessible() = default;

}  // namespace Tirvane
}  // namespace Zelbor
