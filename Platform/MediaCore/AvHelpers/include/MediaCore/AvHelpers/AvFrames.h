#pragma once

#include <AvHelpers/AvHelpersExport.h>
#include <MediaCore/AvHelpers/AvPointers.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

struct AVFrame;

namespace Zelbor {
namespace Proc {

// Decoded FFmpeg pictures as frames of the runtime.

// The size of a decoded picture and its pixel aspect, reduced (PNG gives its pixels per metre in both
// directions, 3937/3937 for 100 dpi); an aspect that is not positive stays 1/1.
AVHELPERS_EXPORT Conf::FrameInfo FrameInfoOfDecoded(const AVFrame& decoded);

// A new frame of the factory holding a decoded picture, of FrameInfoOfDecoded's size and aspect. A pixel
// format the runtime knows is kept and the planes are copied row by row (PAL8 with its palette); other
// formats are converted with libswscale to BGRA when they have alpha and to RGB24 when not. scaler keeps
// the converter between calls: it is made, or replaced when the picture differs, as needed. Null when no
// converter can be made for the picture. The frame's time stamps are left to the caller.
AVHELPERS_EXPORT SP<IDataVideo> FrameFromDecoded(const AVFrame& decoded, const IFactoryDataVideo& factory,
                                                 FFmpeg::ScalerPtr& scaler);

}  // namespace Proc
}  // namespace Zelbor
