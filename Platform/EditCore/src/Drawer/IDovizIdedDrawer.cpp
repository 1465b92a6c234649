#include <EditCore/Drawer/IDovizIdedDrawer.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedDrawer::~IDovizIdedDrawer() = default;

}  // namespace DovizIded
}  // namespace Zelbor
