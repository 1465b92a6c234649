#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedDrawerPainter::~IDovizIdedDrawerPainter() = default;

}  // namespace DovizIded
}  // namespace Zelbor
