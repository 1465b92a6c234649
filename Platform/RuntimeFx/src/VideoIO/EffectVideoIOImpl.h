#pragma once

#include "VideoIO/PictureResolution.h"

#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaCore/Effects/IEffectVideoIO.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

// The runtime's video input/output effect for still pictures. It reads the file its settings name, or
// the encoded data handed to it (which takes precedence), into the frame it processes; the frame it is
// given is replaced. The FFmpeg implementation decodes common JPEG pictures (8-bit YCbCr or grey) with
// libjpeg-turbo straight into BGRA frames, in as many bands at once as OpenCV has threads, reading a
// JPEG's tags meanwhile; it decodes the other JPEG pictures (and those libjpeg finds any fault with) and
// the still-image formats of libavcodec with FFmpeg and, for formats FFmpeg has no container for, those
// of Qt's raster readers. The RAW implementation decodes the largest picture a camera RAW file carries.
// A metadata object handed over is read from the same file or data (its Exif orientation and resolution
// among the tags); when exiv2 cannot read them it is left as it was. The settings' container name (Text1)
// picks one of the still-image containers; the implementation options (Text2) are not taken, and the first
// picture is read. Writing is not available. Settings, data and metadata stay until replaced: Reset only
// restores the settings.
class EffectVideoIOImpl : public virtual Proc::IEffectVideoIO
{
public:
    enum class Kind
    {
        FFmpeg,
        Raw,
    };

    EffectVideoIOImpl(Kind kind, SP<const Proc::IFactoryDataVideo> frames);
    ~EffectVideoIOImpl() override;

    Core::Property GetSettings() const override;
    void SetSettings(const Core::Property& settings) override;
    void Reset() override;
    Core::Property GetStatistic() const override;
    // Settings of another class throw std::bad_cast; equal settings change nothing.
    void SetSettings(const Proc::Settings& settings) override;
    const Proc::Settings& GetSettingsBase() const override;

    // Throws EffectException when there is nothing to read, when the data is no picture this
    // implementation reads, and for any operation but reading.
    void Process(SP<Proc::IDataVideo>& frame) override;
    // After a picture was read: its codec id (FFmpeg's codec name; none for RAW and Qt-read pictures),
    // size, pixel aspect, pixel format and, when the picture tells, its dots per inch. A null
    // description is created first. Before any picture nothing is changed.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;

    void SetBlob(const SP<Proc::IBlob>& data) override;
    void SetMetadata(const SP<Proc::IImageMetadata>& metadata) override;

    // The implementation name it is registered under.
    const std::string& GetImplName() const;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    struct Picture;

    SP<Proc::IDataVideo> Read(Picture& picture);
    // A common JPEG picture decoded with libjpeg-turbo; empty for anything else.
    SP<Proc::IDataVideo> ReadJpeg(Picture& picture) const;
    // The file's or data's tags into the metadata; false when there are none to read.
    bool ReadTags(const Picture& picture, Proc::IImageMetadata& metadata) const;

    Kind m_kind;
    SP<const Proc::IFactoryDataVideo> m_frames;
    Proc::SettingsEffectVideoIO m_settings;
    SP<Proc::IBlob> m_blob;
    SP<Proc::IImageMetadata> m_metadata;

    // What the last picture read told.
    bool m_read = false;
    std::string m_codecId;
    Conf::FrameInfo m_info;
    int m_pixelFormat = -1;
    PictureResolution m_resolution;

    std::uint64_t m_processedCount = 0;
    RefCountImpl m_refCount;
};

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
