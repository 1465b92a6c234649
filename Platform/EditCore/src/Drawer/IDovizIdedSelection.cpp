#include <EditCore/Drawer/IDovizIdedSelection.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedSelection::~IDovizIdedSelection() = default;

}  // namespace DovizIded
}  // namespace Zelbor
