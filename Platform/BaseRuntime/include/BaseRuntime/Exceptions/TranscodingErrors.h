#pragma once

#include <boost/exception/error_info.hpp>

namespace Zelbor {
namespace Proc {

// Error codes of the processing runtime, carried by TagTranscodingErrorCode.
enum TranscodingErrors : int
{
    TargetAreaBeyondFrame = 16,
    SourceFrameTooSmall = 17,
    NotEnoughMemory = 18,
    NoSpaceLeftWhileWriting = 22,
    CannotWriteOutput = 33,
    NotEnoughMemoryForFilter = 35,
};

using TagTranscodingErrorCode = boost::error_info<struct TagTranscodingErrorCodeTag, TranscodingErrors>;

}  // namespace Proc
}  // namespace Zelbor
