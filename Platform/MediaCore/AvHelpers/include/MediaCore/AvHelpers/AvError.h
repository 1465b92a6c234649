#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// FFmpeg's text for an error code (AVERROR(ENOSPC) gives "No space left on device").
AVHELPERS_EXPORT std::string GetErrorDescriptionFFMPEG(int errorCode);

}  // namespace Proc
}  // namespace Zelbor
