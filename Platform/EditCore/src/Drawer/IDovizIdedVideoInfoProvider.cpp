#include <EditCore/Drawer/IDovizIdedVideoInfoProvider.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedVideoInfoProvider::~IDovizIdedVideoInfoProvider() = default;

}  // namespace DovizIded
}  // namespace Zelbor
