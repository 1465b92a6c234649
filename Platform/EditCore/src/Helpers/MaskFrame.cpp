/*
 * Creates a mask with the dimensions of the drawer's image.
 */
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Helpers/MaskFrame.h>

#include "Paint/MaskOps.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {
namespace CoreUtil {

SP<Proc::IDataVideo> CreateMaskFrame(const IDovizIdedDrawer& drawer)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    drawer.GetImageSize(-1, width, height);
    // The sizes are signed, so a negative one would turn into a huge unsigned value here.
    return MaskOps::CreateMask(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
