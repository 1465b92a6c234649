#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/PlaneTemplate.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The planes of the frame's pixel format (extra planes not counted); 0 for an unknown format.
MEDIACORE_EXPORT int GetPlanesCount(const IDataVideo& frame);

// Copies the rows of src into dst: the smaller of the two widths, the smaller of the row counts.
// The views may overlap.
MEDIACORE_EXPORT void CopyPlane(const ConstPlane& src, const Plane& dst);

// Copies src into dst with its top left corner at (x, y) of dst; parts outside dst are dropped and
// x and y may be negative. Chroma planes are copied at the subsampled position; a PAL8 palette is
// copied whole. Throws EffectException for a null frame or when the pixel formats differ.
MEDIACORE_EXPORT void CopyDataVideo(const SP<IDataVideo>& dst, const SP<const IDataVideo>& src, int x, int y);

}  // namespace Proc
}  // namespace Zelbor
