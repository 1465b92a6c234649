/*
 * Holds the painter interface's destructor and a SetPreviewSize that ignores both its arguments.
 */
#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedDrawerPainter::~IDovizIdedDrawerPainter() = default;

void IDovizIdedDrawerPainter::SetPreviewSize(int, int) {}

}  // namespace DovizIded
}  // namespace Zelbor
