#pragma once

#include <AvHelpers/AvHelpersExport.h>

namespace Zelbor {
namespace Proc {

// The installed FFmpeg's AVPixelFormat value of a format (looked up by name), or -1 when unknown.
AVHELPERS_EXPORT int ToFFmpegPixelFormat(int format);
// The format number of an installed FFmpeg AVPixelFormat value, or -1 when the runtime does not know it.
AVHELPERS_EXPORT int FromFFmpegPixelFormat(int ffmpegFormat);

}  // namespace Proc
}  // namespace Zelbor
