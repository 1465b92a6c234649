#pragma once

#include <MediaCore/Formats/IFormat.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace Conf {

// The description of a media file: its container (TAG_CONTAINER, one of the FORMAT_ names) with the
// container's options and the file's metadata tags.
class MEDIACORE_EXPORT IFormatFile : public virtual IFormat
{
public:
    // The container name (text).
    static const std::string TAG_CONTAINER;
    // Container options (truth values): MP4 written for the PSP or for the iPod; MP4 with the index
    // in front, so that it plays while it downloads; MP4 metadata only as iTunes reads it.
    static const std::string TAG_PSP_MODE;
    static const std::string TAG_IPOD_MODE;
    static const std::string TAG_PROGRESSIVE_READ;
    static const std::string TAG_MP4_ITUNES_COMPATIBLE_MODE;

    // Metadata of the file (texts); each is also the key FFmpeg stores it under, but for
    // TAG_FILE_EXTENSION.
    static const std::string TAG_TITLE;
    static const std::string TAG_ARTIST;
    static const std::string TAG_ALBUM;
    static const std::string TAG_ALBUM_ARTIST;
    static const std::string TAG_COMMENT;
    static const std::string TAG_COMPOSER;
    static const std::string TAG_COPYRIGHT;
    static const std::string TAG_CREATION_TIME;
    static const std::string TAG_DATE;
    static const std::string TAG_DISC;
    static const std::string TAG_ENCODER;
    static const std::string TAG_ENCODED_BY;
    static const std::string TAG_GENRE;
    static const std::string TAG_PERFORMER;
    static const std::string TAG_PUBLISHER;
    static const std::string TAG_TRACK;
    static const std::string TAG_YEAR;
    static const std::string TAG_ENCRYPTION;
    static const std::string TAG_SERVICE_NAME;
    static const std::string TAG_SERVICE_PROVIDER;
    static const std::string TAG_VARIANT_BITRATE;
    static const std::string TAG_FILENAME;
    static const std::string TAG_FILE_EXTENSION;

    // What is known of a file on disk: its path, its size in bytes and its dates.
    static const std::string TAG_FILE_PATH;
    static const std::string TAG_FORMAT_FILE_SIZE;
    static const std::string TAG_FILE_CREATE_TIME;
    static const std::string TAG_FILE_MODIFY_TIME;

    // Our own metadata, stored in the file under the key "zelborMetadata".
    static const std::string TAG_ZELBOR_METADATA;

    // Container names. Each is an FFmpeg muxer name, except the ones the muxer writes with another
    // muxer: WMV and WMA as ASF; MPEG2TS as MPEGTS; M4A, M4B, M4R, M4V and F4A as IPOD; MPEG1VIDEO and
    // WTV as MPEG; MPEG2VIDEO as VOB; the still-image names (IsImageContainer) as IMAGE2.
    static const std::string FORMAT_MP4;
    static const std::string FORMAT_MOV;
    static const std::string FORMAT_PSP;
    static const std::string FORMAT_IPOD;
    static const std::string FORMAT_M4A;
    static const std::string FORMAT_M4B;
    static const std::string FORMAT_M4R;
    static const std::string FORMAT_M4V;
    static const std::string FORMAT_F4A;
    static const std::string FORMAT_3GP;
    static const std::string FORMAT_3G2;
    static const std::string FORMAT_AVI;
    static const std::string FORMAT_MKV;
    static const std::string FORMAT_WEBM;
    static const std::string FORMAT_ASF;
    static const std::string FORMAT_WMV;
    static const std::string FORMAT_WMA;
    static const std::string FORMAT_FLV;
    static const std::string FORMAT_MPEG;
    static const std::string FORMAT_MPEG1VIDEO;
    static const std::string FORMAT_MPEG2VIDEO;
    static const std::string FORMAT_VOB;
    static const std::string FORMAT_DVD;
    static const std::string FORMAT_VCD;
    static const std::string FORMAT_SVCD;
    static const std::string FORMAT_MPEGTS;
    static const std::string FORMAT_MPEG2TS;
    static const std::string FORMAT_WTV;
    static const std::string FORMAT_GIF;
    static const std::string FORMAT_APNG;
    static const std::string FORMAT_WEBP;
    static const std::string FORMAT_MP3;
    static const std::string FORMAT_WAV;
    static const std::string FORMAT_FLAC;
    static const std::string FORMAT_OGG;
    static const std::string FORMAT_IMAGE2;
    static const std::string FORMAT_IMAGE2PIPE;
    static const std::string FORMAT_JPEG;
    static const std::string FORMAT_PNG;
    static const std::string FORMAT_BMP;
    static const std::string FORMAT_TIFF;

    // The group of every image format, for lists of extensions.
    static const std::string GROUP_ALL_IMAGES;

    // The implementation name of the muxers over FFmpeg (the value of Proc::ImplNames::FFMPEG).
    static const std::string MUXER_FFMPEG_IMPL;

    // A description without tags; with a container name, one with TAG_CONTAINER set to it.
    static SP<IFormatFile> Create();
    static SP<IFormatFile> Create(const std::string& container);
    virtual SP<IFormatFile> Clone() const = 0;

    // TAG_CONTAINER, "" when it is missing.
    std::string GetContainer() const;

    bool ExistsZelborSpecificMetadata() const { return HasTag(TAG_ZELBOR_METADATA); }
    // "" when there is none.
    std::string GetZelborSpecificMetadata() const;
    void SetZelborSpecificMetadata(const std::string& metadata) { SetTag(TAG_ZELBOR_METADATA, metadata); }

    ~IFormatFile() override;
};

}  // namespace Conf
}  // namespace Zelbor
