/*
 * Defines the tag keys and container names for file descriptions, and the factories and getters
 * that use them. Create makes a FormatFile, its overload also records the container, and
 * GetContainer reads that back from the same tree. The strings are ordinary static objects, so
 * code running in another file's static initialisers cannot count on them being ready.
 */
#include <MediaCore/Formats/IFormatFile.h>

#include "Formats/FormatFile.h"

namespace Zelbor {
namespace Conf {

const std::string IFormatFile::TAG_CONTAINER = "container";
const std::string IFormatFile::TAG_PSP_MODE = "pspMode";
const std::string IFormatFile::TAG_IPOD_MODE = "ipodMode";
const std::string IFormatFile::TAG_PROGRESSIVE_READ = "progressiveRead";
const std::string IFormatFile::TAG_MP4_ITUNES_COMPATIBLE_MODE = "mp4ItunesCompatibleMode";

// From here names such as album_artist and creation_time follow FFmpeg's metadata keys, hence the
// underscores; fileExtension at the end of the group does not.
const std::string IFormatFile::TAG_TITLE = "title";
const std::string IFormatFile::TAG_ARTIST = "artist";
const std::string IFormatFile::TAG_ALBUM = "album";
const std::string IFormatFile::TAG_ALBUM_ARTIST = "album_artist";
const std::string IFormatFile::TAG_COMMENT = "comment";
const std::string IFormatFile::TAG_COMPOSER = "composer";
const std::string IFormatFile::TAG_COPYRIGHT = "copyright";
const std::string IFormatFile::TAG_CREATION_TIME = "creation_time";
const std::string IFormatFile::TAG_DATE = "date";
const std::string IFormatFile::TAG_DISC = "disc";
const std::string IFormatFile::TAG_ENCODER = "encoder";
const std::string IFormatFile::TAG_ENCODED_BY = "encoded_by";
const std::string IFormatFile::TAG_GENRE = "genre";
const std::string IFormatFile::TAG_PERFORMER = "performer";
const std::string IFormatFile::TAG_PUBLISHER = "publisher";
const std::string IFormatFile::TAG_TRACK = "track";
const std::string IFormatFile::TAG_YEAR = "year";
const std::string IFormatFile::TAG_ENCRYPTION = "encryption";
const std::string IFormatFile::TAG_SERVICE_NAME = "service_name";
const std::string IFormatFile::TAG_SERVICE_PROVIDER = "service_provider";
const std::string IFormatFile::TAG_VARIANT_BITRATE = "variant_bitrate";
const std::string IFormatFile::TAG_FILENAME = "filename";
const std::string IFormatFile::TAG_FILE_EXTENSION = "fileExtension";

const std::string IFormatFile::TAG_FILE_PATH = "filePath";
const std::string IFormatFile::TAG_FORMAT_FILE_SIZE = "fileSize";
const std::string IFormatFile::TAG_FILE_CREATE_TIME = "fileCreateTime";
const std::string IFormatFile::TAG_FILE_MODIFY_TIME = "fileModifyTime";

const std::string IFormatFile::TAG_ZELBOR_METADATA = "zelborMetadata";

// Container names, the keys FindContainer looks up. Several, such as m4a, wmv and jpeg, are
// aliases there with another base name: ipod, asf and image2.
const std::string IFormatFile::FORMAT_MP4 = "mp4";
const std::string IFormatFile::FORMAT_MOV = "mov";
const std::string IFormatFile::FORMAT_PSP = "psp";
const std::string IFormatFile::FORMAT_IPOD = "ipod";
const std::string IFormatFile::FORMAT_M4A = "m4a";
const std::string IFormatFile::FORMAT_M4B = "m4b";
const std::string IFormatFile::FORMAT_M4R = "m4r";
const std::string IFormatFile::FORMAT_M4V = "m4v";
const std::string IFormatFile::FORMAT_F4A = "f4a";
const std::string IFormatFile::FORMAT_3GP = "3gp";
const std::string IFormatFile::FORMAT_3G2 = "3g2";
const std::string IFormatFile::FORMAT_AVI = "avi";
// The value is FFmpeg's short name, so the text "mkv" does not match this constant.
const std::string IFormatFile::FORMAT_MKV = "matroska";
const std::string IFormatFile::FORMAT_WEBM = "webm";
const std::string IFormatFile::FORMAT_ASF = "asf";
const std::string IFormatFile::FORMAT_WMV = "wmv";
const std::string IFormatFile::FORMAT_WMA = "wma";
const std::string IFormatFile::FORMAT_FLV = "flv";
const std::string IFormatFile::FORMAT_MPEG = "mpeg";
const std::string IFormatFile::FORMAT_MPEG1VIDEO = "mpeg1video";
const std::string IFormatFile::FORMAT_MPEG2VIDEO = "mpeg2video";
const std::string IFormatFile::FORMAT_VOB = "vob";
const std::string IFormatFile::FORMAT_DVD = "dvd";
const std::string IFormatFile::FORMAT_VCD = "vcd";
const std::string IFormatFile::FORMAT_SVCD = "svcd";
const std::string IFormatFile::FORMAT_MPEGTS = "mpegts";
// Distinct from "mpegts" as a string, yet the container table pairs it with that base.
const std::string IFormatFile::FORMAT_MPEG2TS = "mpeg2ts";
const std::string IFormatFile::FORMAT_WTV = "wtv";
const std::string IFormatFile::FORMAT_GIF = "gif";
const std::string IFormatFile::FORMAT_APNG = "apng";
const std::string IFormatFile::FORMAT_WEBP = "webp";
const std::string IFormatFile::FORMAT_MP3 = "mp3";
const std::string IFormatFile::FORMAT_WAV = "wav";
const std::string IFormatFile::FORMAT_FLAC = "flac";
const std::string IFormatFile::FORMAT_OGG = "ogg";
// The container table gives image2 as the base of jpeg, png, bmp and tiff too, while image2pipe
// stands for itself.
const std::string IFormatFile::FORMAT_IMAGE2 = "image2";
const std::string IFormatFile::FORMAT_IMAGE2PIPE = "image2pipe";
const std::string IFormatFile::FORMAT_JPEG = "jpeg";
const std::string IFormatFile::FORMAT_PNG = "png";
const std::string IFormatFile::FORMAT_BMP = "bmp";
const std::string IFormatFile::FORMAT_TIFF = "tiff";

const std::string IFormatFile::GROUP_ALL_IMAGES = "allImages";

const std::string IFormatFile::MUXER_FFMPEG_IMPL = "FFMPEG_IMPL";

// The description has no container tag yet, so GetContainer returns an empty string until one is
// set.
SP<IFormatFile> IFormatFile::Create()
{
    return SP<IFormatFile>(new FormatFile());
}

// The name is stored as given, without a table lookup: Create("m4a") makes GetContainer return
// "m4a", not the base name "ipod".
SP<IFormatFile> IFormatFile::Create(const std::string& container)
{
    SP<IFormatFile> format = Create();
    format->SetTag(TAG_CONTAINER, container);
    return format;
}

// An absent tag and a tag holding an empty string give the same result; HasTag tells them apart.
std::string IFormatFile::GetContainer() const
{
    return HasTag(TAG_CONTAINER) ? GetProperty()[TAG_CONTAINER].GetString() : std::string();
}

// The tag is read only after ExistsZelborSpecificMetadata reports it; otherwise the result is an
// empty string.
std::string IFormatFile::GetZelborSpecificMetadata() const
{
    return ExistsZelborSpecificMetadata() ? GetProperty()[TAG_ZELBOR_METADATA].GetString() : std::string();
}

IFormatFile::~IFormatFile() = default;

}  // namespace Conf
}  // namespace Zelbor
