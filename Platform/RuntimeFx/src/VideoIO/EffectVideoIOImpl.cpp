/*
 * Reads one still picture into a video frame and keeps what it learned for a later description.
 * Process checks the settings, opens the blob or the file as a PictureSource, lets Read try the
 * decoders in turn until one gives a frame, and takes the resolution from the Exif tags or else
 * from the header. A JPEG's tags are read on a second thread, which uses the blob or the path and
 * not the source the decoders move about in. UpdateFormatCodec copies the stored results out, so
 * it does nothing until a picture has been read.
 */
#include "VideoIO/EffectVideoIOImpl.h"

#include "EffectError.h"

#include "VideoIO/CmykTiffReader.h"
#include "VideoIO/PictureDecoder.h"
#include "VideoIO/PictureSource.h"
#include "VideoIO/QtPictureReader.h"
#include "VideoIO/RawPreview.h"

#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Jpeg/JpegDecoder.h>
#include <MediaCore/Metadata/ImageMetadata.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Statistics.h>

#include <glog/logging.h>

#include <QFileInfo>
#include <QString>

#include <opencv2/core.hpp>

#include <exception>
#include <future>
#include <memory>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {
namespace {

using Proc::SettingsEffectVideoIO;

// With no operation chosen, Process refuses to run until settings for reading are given.
Proc::SettingsEffectVideoIO DefaultSettings()
{
    return SettingsEffectVideoIO(SettingsEffectVideoIO::OPERATION_NONE, std::string());
}

// Relative names are taken from the working folder: a name never reads as a URL or as standard input.
ioPath AbsolutePath(const std::string& path)
{
    ioPath absolute;
    absolute.innerFrom(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    return absolute;
}

// FFmpeg's name of the codec of JPEG pictures, which the codec description carries whichever decoder
// read them.
const char* const JPEG_CODEC_ID = "mjpeg";
bool StartsAsJpeg(PictureSource& source)
{
    // Three bytes are enough for the test; shorter data is no JPEG.
    std::uint8_t head[3] = {};
    return source.ReadAt(0, head, sizeof head) == sizeof head && Proc::JpegDecoder::IsJpeg(head, sizeof head);
}

}  // namespace

// One picture being read: a file by its absolute path, or the data in memory.
struct EffectVideoIOImpl::Picture
{
    // Process fills either the path or the blob, and the other methods test the blob to tell which
    // of the two they have.
    ioPath path;
    SP<Proc::IBlob> blob;
    std::unique_ptr<PictureSource> source;
    // Whether the picture begins as a JPEG does.
    bool jpeg = false;

    const std::string& GetName() const { return path.utf8string(); }
};

EffectVideoIOImpl::EffectVideoIOImpl(Kind kind, SP<const Proc::IFactoryDataVideo> frames)
    : m_kind(kind), m_frames(std::move(frames)), m_settings(DefaultSettings())
{
}

EffectVideoIOImpl::~EffectVideoIOImpl() = default;

const std::string& EffectVideoIOImpl::GetImplName() const
{
    return m_kind == Kind::Raw ? Proc::ImplRudidNames::RAW : Proc::ImplNames::FFMPEG;
}

Core::Property EffectVideoIOImpl::GetSettings() const
{
    return Core::Property(std::string());
}

// Settings in property form carry nothing here: they are ignored, and GetSettings returns an empty
// string. The typed overload below is the one that counts.
void EffectVideoIOImpl::SetSettings(const Core::Property&) {}

void EffectVideoIOImpl::Reset()
{
    m_settings = DefaultSettings();
}

Core::Property EffectVideoIOImpl::GetStatistic() const
{
    Core::Property statistic = Core::MakeStatistics("GetStatistic", 0, m_processedCount);
    statistic.SetChildT(Core::PerformanceTimer::IMPL_NAME,
                        SettingsEffectVideoIO::CLASS_ID + "_" + GetImplName());
    return statistic;
}

void EffectVideoIOImpl::SetSettings(const Proc::Settings& settings)
{
    const auto& videoIO = dynamic_cast<const SettingsEffectVideoIO&>(settings);
    if (m_settings == videoIO)
        return;
    Reset();
    m_settings = videoIO;
}

const Proc::Settings& EffectVideoIOImpl::GetSettingsBase() const
{
    return m_settings;
}

void EffectVideoIOImpl::SetBlob(const SP<Proc::IBlob>& data)
{
    m_blob = data;
}

void EffectVideoIOImpl::SetMetadata(const SP<Proc::IImageMetadata>& metadata)
{
    m_metadata = metadata;
}

void EffectVideoIOImpl::Process(SP<Proc::IDataVideo>& frame)
{
    const std::string effectId = SettingsEffectVideoIO::CLASS_ID + "_" + GetImplName();
    VLOG(30) << effectId << " starts";
    if (m_settings.Operation == SettingsEffectVideoIO::OPERATION_WRITE)
        ThrowEffectError("Writing pictures is not available");
    // A blob makes the path unnecessary, but the operation must be reading in both cases.
    if (m_settings.Operation != SettingsEffectVideoIO::OPERATION_READ || (!m_blob && m_settings.Path.empty()))
        ThrowEffectError("Settings required");

    Picture picture;
    if (m_blob) {
        picture.blob = m_blob;
        picture.source = PictureSource::FromBlob(m_blob);
        if (picture.source->GetSize() == 0)
            ThrowEffectError("No picture data");
    } else {
        picture.path = AbsolutePath(m_settings.Path);
        picture.source = PictureSource::FromFile(picture.path);
    }

    // The tags of a JPEG are read while its pixels are decoded.
    SP<Proc::IImageMetadata> metadata = m_metadata;
    // Only a file gets a metadata object of its own. Data in memory without the caller's object
    // has no tags read, and its resolution can come from the header alone.
    if (!metadata && !picture.blob)
        metadata.reset(new Proc::ImageMetadata);
    // Never set for RAW, so that kind reads its tags after decoding, on this thread.
    picture.jpeg = m_kind == Kind::FFmpeg && StartsAsJpeg(*picture.source);
    // Declared after the picture, so it is destroyed first: when Read throws, the destructor of a
    // future from std::async waits for the thread, which still refers to the picture.
    std::future<bool> tags;
    if (metadata && picture.jpeg) {
        tags = std::async(std::launch::async,
                          [this, &picture, metadata] { return ReadTags(picture, *metadata); });
    }
    SP<Proc::IDataVideo> result = Read(picture);
    // Waits for the thread if one was started; otherwise the tags are read now. ReadTags reports
    // unreadable tags as false, so they do not fail a picture that was decoded.
    const bool tagsRead = tags.valid() ? tags.get() : metadata && ReadTags(picture, *metadata);
    m_resolution = tagsRead ? PictureResolution::FromExif(*metadata) : PictureResolution();
    // Also reached when tags were read but hold no usable resolution, for example an Exif block
    // with the orientation only.
    if (!m_resolution.IsKnown())
        m_resolution = PictureResolution::FromHeader(*picture.source);
    m_info = *result->GetFrameInfo();
    m_pixelFormat = result->GetPixelFormat();
    // Set once the size, format and resolution are all stored, so UpdateFormatCodec never mixes
    // two pictures. The caller's frame is replaced only now, and a failed read leaves it as it
    // was.
    m_read = true;
    frame = result;
    ++m_processedCount;
    VLOG(30) << effectId << " done";
}

// Tries the decoders from the most specific to the most general. An empty frame means "not mine"
// and passes the picture on, while an exception ends the attempt.
SP<Proc::IDataVideo> EffectVideoIOImpl::Read(Picture& picture)
{
    // Cleared before decoding, so that after a failure here UpdateFormatCodec does not describe
    // the previous picture.
    m_read = false;
    m_codecId = Conf::IFormatCodec::CODEC_ID_NONE;
    if (m_kind == Kind::Raw) {
        // The embedded picture is decoded in place of the RAW data, first by FFmpeg with the
        // container found from the bytes, then by Qt. Its codec id is dropped, so the description
        // keeps CODEC_ID_NONE.
        const SP<Proc::IBlob> embedded =
            picture.blob ? RawPreview::FromBlob(picture.blob) : RawPreview::FromFile(picture.path);
        const std::unique_ptr<PictureSource> source = PictureSource::FromBlob(embedded);
        SP<Proc::IDataVideo> frame = PictureDecoder::Decode(*source, std::string(), m_frames).frame;
        if (!frame)
            frame = QtPictureReader::Read(embedded, m_frames);
        if (!frame)
            ThrowEffectError("The picture of the RAW file has an unknown format", picture.GetName());
        return frame;
    }

    // Common JPEG pictures go straight into BGRA; the others, and any libjpeg finds fault with, to FFmpeg.
    if (SP<Proc::IDataVideo> jpeg = ReadJpeg(picture)) {
        m_codecId = JPEG_CODEC_ID;
        return jpeg;
    }

    // FFmpeg turns the colours of some TIFF pictures of inks into their opposites.
    DecodedPicture decoded = CmykTiffReader::Decode(*picture.source, m_frames);
    // The container name of the settings matters only here; a JPEG or a TIFF of inks taken above
    // is read whatever the name says.
    if (!decoded.frame)
        decoded = PictureDecoder::Decode(*picture.source, m_settings.Text1, m_frames);
    if (decoded.frame) {
        m_codecId = decoded.codecId;
        return decoded.frame;
    }
    // Last resort, with the codec id left at none because Qt gives no FFmpeg codec name.
    SP<Proc::IDataVideo> frame = picture.blob ? QtPictureReader::Read(picture.blob, m_frames)
                                              : QtPictureReader::Read(picture.path, m_frames);
    if (!frame)
        ThrowEffectError("Unknown picture format", picture.GetName());
    return frame;
}

bool EffectVideoIOImpl::ReadTags(const Picture& picture, Proc::IImageMetadata& metadata) const
{
    // Without a metadata object of the caller a file's tags are still read for its resolution.
    try {
        // Reads from the blob or opens the path anew, never through picture.source: its position
        // is changed by each read, and the decoders may be using it on the other thread at this
        // moment.
        if (picture.blob)
            metadata.ReadFromMemory(picture.blob->GetData(), picture.blob->GetSize());
        else
            metadata.ReadFromFile(picture.path);
        return true;
    } catch (const std::exception& e) {
        // Pictures without tags are ordinary, so this goes to the verbose log and not to the
        // errors.
        VLOG(30) << "No metadata in " << (picture.blob ? std::string("the data") : picture.GetName()) << ": "
                 << e.what();
        return false;
    }
}

// Gives libjpeg the whole picture as one block of memory. An empty result is no error: Read goes
// on to the other decoders.
SP<Proc::IDataVideo> EffectVideoIOImpl::ReadJpeg(Picture& picture) const
{
    PictureSource& source = *picture.source;
    if (!picture.jpeg)
        return SP<Proc::IDataVideo>();
    if (picture.blob)
        return Proc::JpegDecoder::Decode(picture.blob->GetData(), picture.blob->GetSize(), *m_frames,
                                         cv::getNumThreads());
    // Checked before the buffer is allocated; a larger file is left to the decoders that read
    // through the source.
    if (static_cast<std::uint64_t>(source.GetSize()) > Proc::JpegDecoder::MAX_FILE_BYTES)
        return SP<Proc::IDataVideo>();
    const auto size = static_cast<std::size_t>(source.GetSize());
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    // A short read, from a read error or a file that shrank since it was opened, would leave the
    // end of the buffer uninitialised.
    if (source.ReadAt(0, bytes.get(), size) != size)
        return SP<Proc::IDataVideo>();
    return Proc::JpegDecoder::Decode(bytes.get(), size, *m_frames, cv::getNumThreads());
}

void EffectVideoIOImpl::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    if (!m_read)
        return;
    if (!codec)
        codec = Conf::IFormatCodecVideo::Create();
    codec->SetTag(Conf::IFormatCodec::TAG_CODEC_ID, m_codecId);
    codec->InitByPixelAspect(m_info.width, m_info.height, m_info.aspectNum, m_info.aspectDen);
    codec->SetPixelFormat(m_pixelFormat);
    // Zero means unknown, so the tag is left alone rather than set to 0. Each direction is tested
    // by itself, as a header may state only one.
    if (m_resolution.dpiX > 0)
        codec->SetTag(Conf::IFormatCodecVideo::TAG_DPI_X, m_resolution.dpiX);
    if (m_resolution.dpiY > 0)
        codec->SetTag(Conf::IFormatCodecVideo::TAG_DPI_Y, m_resolution.dpiY);
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
