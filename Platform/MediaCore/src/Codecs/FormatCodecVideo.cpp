/*
 * Clones a video description by copy construction; the clone shares the original's private data
 * blob.
 */
#include "Codecs/FormatCodecVideo.h"

namespace Zelbor {
namespace Conf {

FormatCodecVideo::~FormatCodecVideo() = default;

SP<IFormatCodecVideo> FormatCodecVideo::Clone() const
{
    return SP<IFormatCodecVideo>(new FormatCodecVideo(*this));
}

}  // namespace Conf
}  // namespace Zelbor
