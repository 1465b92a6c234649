#pragma once

#include <MediaCore/Codecs/IFormatCodec.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace Conf {

// The description of an audio codec.
class MEDIACORE_EXPORT IFormatCodecAudio : public virtual IFormatCodec
{
public:
    // Samples per second (integer).
    static const std::string TAG_SAMPLE_RATE;
    // Channel count (integer).
    static const std::string TAG_CHANNELS;
    // FFmpeg's name of the sample format (text, "s16", "fltp", ...).
    static const std::string TAG_SAMPLE_FORMAT;
    // Samples per frame of the codec (integer).
    static const std::string TAG_FRAME_SIZE;

    // Codec ids (FFmpeg's codec names).
    static const std::string CODEC_ID_AAC;
    static const std::string CODEC_ID_MP3;
    static const std::string CODEC_ID_PCM_S16LE;

    // A description without tags.
    static SP<IFormatCodecAudio> Create();
    virtual SP<IFormatCodecAudio> Clone() const = 0;

    ~IFormatCodecAudio() override;
};

}  // namespace Conf
}  // namespace Zelbor
