/*
 * Clones an audio description by copy construction; the clone shares the original's private data
 * blob.
 */
#include "Codecs/FormatCodecAudio.h"

namespace Zelbor {
namespace Conf {

FormatCodecAudio::~FormatCodecAudio() = default;

SP<IFormatCodecAudio> FormatCodecAudio::Clone() const
{
    return SP<IFormatCodecAudio>(new FormatCodecAudio(*this));
}

}  // namespace Conf
}  // namespace Zelbor
