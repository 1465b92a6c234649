/*
 * Turns an FFmpeg error code into text; an unknown code gives a generic message with its number.
 */
#include <MediaCore/AvHelpers/AvError.h>

extern "C" {
#include <libavutil/error.h>
}

namespace Zelbor {
namespace Proc {

std::string GetErrorDescriptionFFMPEG(int errorCode)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(errorCode, text, sizeof(text));
    return text;
}

}  // namespace Proc
}  // namespace Zelbor
