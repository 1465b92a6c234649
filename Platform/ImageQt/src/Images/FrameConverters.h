#pragma once

#include <MediaCore/Frames/IDataVideo.h>

#include <QImage>

namespace Zelbor {
namespace Util {
namespace Details {

// A new picture with the frame's pixels converted: Format_ARGB32 for frames with alpha, Format_RGB32
// for the others, the frame's own QImage format for the four formats that have one. A null picture
// for a pixel format without conversion or a frame whose planes are missing.
QImage ConvertFrameToImage(const Proc::IDataVideo& frame);

}  // namespace Details
}  // namespace Util
}  // namespace Zelbor
