#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <string>

namespace Zelbor {
namespace Conf {

// Whether the container keeps the codecs' global headers (their private data) apart from the
// packets, so that encoders have to hand them over. False for a container FFmpeg cannot write.
AVHELPERS_EXPORT bool FormatHasGlobalHeader(const std::string& container);

// Whether the codec (FFmpeg's codec name) gives a global header when the container asks for one.
AVHELPERS_EXPORT bool CodecHasGlobalHeader(const std::string& codec);

}  // namespace Conf
}  // namespace Zelbor
