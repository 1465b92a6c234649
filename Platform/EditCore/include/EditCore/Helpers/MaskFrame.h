#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

class IDovizIdedDrawer;

namespace CoreUtil {

// A new mask for the drawer's painter (IDovizIdedDrawerPainter::SetSettingsPainter): one byte a pixel
// (GRAY8), the size of the drawer's current image, every pixel 0. The caller owns it and may draw into it.
EDITCORE_EXPORT SP<Proc::IDataVideo> CreateMaskFrame(const IDovizIdedDrawer& drawer);

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
