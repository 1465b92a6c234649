/*
 * Defines the tag keys shared by codec descriptions and reads the codec id out of the tag tree.
 */
#include <MediaCore/Codecs/IFormatCodec.h>

namespace Zelbor {
namespace Conf {

const std::string IFormatCodec::TAG_CODEC_ID = "codecId";
const std::string IFormatCodec::TAG_LOSSLESS = "lossless";
const std::string IFormatCodec::TAG_FOURCC = "fourcc";
const std::string IFormatCodec::TAG_QUALITY = "quality";
const std::string IFormatCodec::TAG_BITRATE = "bitrate";

const std::string IFormatCodec::CODEC_ID_NONE = "none";

// Without the tag the answer is "none", not an empty string.
std::string IFormatCodec::GetCodecId() const
{
    return HasTag(TAG_CODEC_ID) ? GetProperty()[TAG_CODEC_ID].GetString() : CODEC_ID_NONE;
}

IFormatCodec::~IFormatCodec() = default;

}  // namespace Conf
}  // namespace Zelbor
