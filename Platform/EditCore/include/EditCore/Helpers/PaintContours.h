#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/IMaskContours.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {
namespace CoreUtil {

// Draws closed contours into the first plane of an 8-bit frame, 255 where they draw: outlineOnly, the lines
// one pixel wide; otherwise the insides too. Points outside the frame are clipped; nothing for a null
// frame.
EDITCORE_EXPORT void PaintContours(const SP<Proc::IDataVideo>& frame, const IMaskContours::Contours& contours,
                                   bool outlineOnly);

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
