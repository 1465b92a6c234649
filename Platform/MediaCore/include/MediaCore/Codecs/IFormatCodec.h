#pragma once

#include <MediaCore/Formats/IFormat.h>
#include <MediaCore/Frames/IBlob.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace Conf {

// The description of the codec of one stream: codec id (FFmpeg's codec name), coding options, the
// stream's metadata and the codec's private data (its global header).
class MEDIACORE_EXPORT IFormatCodec : public virtual IFormat
{
public:
    // Media types, numbered as Proc::MediaType numbers them.
    static constexpr int MEDIA_TYPE_UNKNOWN = 0;
    static constexpr int MEDIA_TYPE_VIDEO = 1;
    static constexpr int MEDIA_TYPE_AUDIO = 2;
    static constexpr int MEDIA_TYPE_TEXT_SUBTITLES = 4;

    // FFmpeg's name of the codec (text, "h264", "mjpeg", "aac", ...).
    static const std::string TAG_CODEC_ID;
    // Stored without loss (truth value).
    static const std::string TAG_LOSSLESS;
    // The codec tag a container stores (integer, four characters, the first in the low byte).
    static const std::string TAG_FOURCC;
    // Encoding quality, 0 (smallest) to 100 (best) (integer).
    static const std::string TAG_QUALITY;
    // Bits per second (integer).
    static const std::string TAG_BITRATE;

    // The codec id of a stream whose codec is not known.
    static const std::string CODEC_ID_NONE;

    // One of the MEDIA_TYPE_ values.
    virtual int GetMediaType() const = 0;

    // The stream's metadata (GetMetadata).
    const Core::Property& GetCodecMetadata() const { return GetMetadata(); }

    // Null when the encoder gave none.
    virtual SP<const Proc::IBlob> GetPrivateData() const = 0;
    virtual void SetPrivateData(const SP<const Proc::IBlob>& data) = 0;

    // TAG_CODEC_ID, CODEC_ID_NONE when it is missing.
    std::string GetCodecId() const;

    ~IFormatCodec() override;
};

}  // namespace Conf
}  // namespace Zelbor
