#pragma once

namespace Zelbor {
namespace Proc {

// The kinds of media streams, as the codec factory and stream access take them.
enum MediaType : int
{
    MEDIA_TYPE_VIDEO = 1,
    MEDIA_TYPE_AUDIO = 2,
    MEDIA_TYPE_TEXT_SUBTITLES = 4,
};

}  // namespace Proc
}  // namespace Zelbor
