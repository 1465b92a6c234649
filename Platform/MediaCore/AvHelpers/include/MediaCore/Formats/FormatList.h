#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Conf {

// The containers the muxer offers (IFormatFile::FORMAT_ names) whose FFmpeg muxer the installed
// FFmpeg has, in a fixed order: MP4 with its iPod, PSP and iTunes forms, MOV, ASF with WMV and WMA,
// MPEG program streams (with VOB, DVD, VCD and SVCD), MPEG transport streams, GIF, then still images.
AVHELPERS_EXPORT std::vector<std::string> GetFormatList();

// Whether the container holds one still image (JPEG, PNG, BMP, TIFF, and FFmpeg's image2 and
// image2pipe).
AVHELPERS_EXPORT bool IsImageContainer(const std::string& container);

}  // namespace Conf
}  // namespace Zelbor
