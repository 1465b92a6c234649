#include <EditCore/Drawer/IDovizIdedBrush.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedBrush::~IDovizIdedBrush() = default;

}  // namespace DovizIded
}  // namespace Zelbor
