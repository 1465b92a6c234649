#pragma once

#include "VideoIO/PictureSource.h"

#include <MediaCore/Metadata/IImageMetadata.h>

#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

// Dots per inch of a picture in both directions; 0 where the picture does not tell.
struct PictureResolution
{
    std::int64_t dpiX = 0;
    std::int64_t dpiY = 0;

    bool IsKnown() const { return dpiX > 0 || dpiY > 0; }

    // The resolution its container header states: the JFIF density of a JPEG, the pHYs chunk of a
    // PNG, the pixels per metre of a BMP. Unknown for other data, for aspect-only values and for
    // damaged headers.
    static PictureResolution FromHeader(PictureSource& source);
    // The Exif resolution tags (with their unit, inches when it is missing); unknown without them.
    static PictureResolution FromExif(const Proc::IImageMetadata& metadata);
};

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
