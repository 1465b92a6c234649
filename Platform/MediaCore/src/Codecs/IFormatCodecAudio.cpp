/*
 * Defines the audio tag keys and codec ids, and makes the concrete FormatCodecAudio so callers
 * depend only on the interface.
 */
#include <MediaCore/Codecs/IFormatCodecAudio.h>

#include "Codecs/FormatCodecAudio.h"

namespace Zelbor {
namespace Conf {

const std::string IFormatCodecAudio::TAG_SAMPLE_RATE = "sampleRate";
const std::string IFormatCodecAudio::TAG_CHANNELS = "channels";
const std::string IFormatCodecAudio::TAG_SAMPLE_FORMAT = "sampleFormat";
const std::string IFormatCodecAudio::TAG_FRAME_SIZE = "frameSize";

const std::string IFormatCodecAudio::CODEC_ID_AAC = "aac";
const std::string IFormatCodecAudio::CODEC_ID_MP3 = "mp3";
const std::string IFormatCodecAudio::CODEC_ID_PCM_S16LE = "pcm_s16le";

// The new description starts with no private data and no codec id tag, so GetCodecId gives "none".
SP<IFormatCodecAudio> IFormatCodecAudio::Create()
{
    return SP<IFormatCodecAudio>(new FormatCodecAudio());
}

IFormatCodecAudio::~IFormatCodecAudio() = default;

}  // namespace Conf
}  // namespace Zelbor
