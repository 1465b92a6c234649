#pragma once

#include "VideoIO/PictureSource.h"

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

// What a decoder made of a picture.
struct DecodedPicture
{
    // Empty when the bytes are of no picture format the decoder takes.
    SP<Proc::IDataVideo> frame;
    // FFmpeg's name of the codec ("mjpeg", "png", ...).
    std::string codecId;
};

// Decodes the first picture of still-image data with libavformat and libavcodec (in the plug-in's
// FFmpeg module, opened the first time a picture is decoded here). Only still-image
// containers and their codecs are opened (never playlists, protocols or other files the data could
// name), pictures above MAX_PIXELS are refused, and damaged data is an error rather than a partly
// grey picture.
class PictureDecoder
{
public:
    static constexpr std::int64_t MAX_PIXELS = std::int64_t{1} << 28;

    // containerName: the container to read (empty: found from the data); one outside the still-image
    // set is refused. The frame has the decoded pixel format when the runtime knows it, otherwise BGRA
    // for formats with alpha and RGB24 for the others; its pixel aspect is the picture's. Returns an
    // empty frame when no still-image container recognises the data; throws EffectException when a
    // recognised picture cannot be decoded.
    static DecodedPicture Decode(PictureSource& source, const std::string& containerName,
                                 const SP<const Proc::IFactoryDataVideo>& frames);
};

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
