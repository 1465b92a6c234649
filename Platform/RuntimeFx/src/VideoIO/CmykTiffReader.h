#pragma once

#include "VideoIO/PictureDecoder.h"
#include "VideoIO/PictureSource.h"

#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

// Reads TIFF pictures of printing inks (photometric "separated": cyan, magenta, yellow and black) with
// libtiff, into opaque BGRA: 8 bits per sample through libtiff's own RGBA conversion, 16 bits per sample
// by the same rule on the upper byte of each sample, R = (255 - C) * (255 - K) / 255 and so on. Chunky and
// planar samples, strips and tiles; an ink set other than CMYK and a colour profile are not applied (the
// first four inks are taken as CMYK). Other pictures are left to the other decoders.
class CmykTiffReader
{
public:
    // An empty frame when the data is no TIFF of inks (the source is back at its start then); throws
    // EffectException when it is one that cannot be decoded.
    static DecodedPicture Decode(PictureSource& source, const SP<const Proc::IFactoryDataVideo>& frames);
};

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
