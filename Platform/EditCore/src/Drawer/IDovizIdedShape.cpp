#include <EditCore/Drawer/IDovizIdedShape.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedShape::~IDovizIdedShape() = default;

}  // namespace DovizIded
}  // namespace Zelbor
