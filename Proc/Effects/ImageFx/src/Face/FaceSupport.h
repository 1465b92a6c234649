#pragma once

// What the face effects share: the detection folder they may hand on, the completeness of a landmark
// record, the bytes per pixel of a packed frame and the box of a mask's non-zero pixels.

#include <PictureParams/Face.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/CropInfo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace Proc {
namespace FaceEffects {

// The detection folder of saved settings when it is (or lies in) a downloaded-libraries folder; any other
// folder, as a project file may carry, gives way to "" (the detection's own choice), with a warning.
std::string DetectionFolder(const std::string& parameter);

// Whether every point list of the face (outline, both eyebrows, both nose lists, both eye contours, both
// mouth contours) holds points.
bool HasAllLists(const Face& face);

// Bytes of one pixel in plane 0 of the frame's format; 0 for an unknown format.
int BytesPerPixel(const IDataVideo& frame);

// The smallest box holding every non-zero byte of plane 0 (one byte per pixel); CropInfo::Empty() when
// there is none.
CropInfo NonZeroBox(const IDataVideo& mask);

// A frame on the box of the frame: sharing its pixels (ShareData) or an independent copy (CopyData).
SP<IDataVideo> Narrowed(const IDataVideo& frame, const CropInfo& box, IDataVideo::CloneMode mode);

}  // namespace FaceEffects
}  // namespace Proc
}  // namespace Zelbor
