/*
 * Turns a frame into the bytes of a JPEG, PNG, BMP or TIFF file and fits the metadata to the
 * result. FindFormat comes first and rejects other formats; Process applies the save's effects to
 * a copy, and EncodePixels converts that copy to the channel order its encoder takes and hands it
 * to ImageCodecsModule. PrepareMetadata adapts the source's tags, and WriteMetadata puts them into
 * a file that already holds the encoded pixels. The methods pass everything through their
 * arguments, and failed encodings are thrown as SaveFileExceptionTirvane.
 */
#include "Document/ImageEncoder.h"

#include "Document/ImageCodecsModule.h"
#include "Render/FrameTools.h"

#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>
#include <EditCore/Packages/PassThroughSettings.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <FormatInfo/Format/JpegFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettings.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>
#include <opencv2/imgcodecs.hpp>  // the encoders' parameter names
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zelbor {
namespace DovizIded {
namespace {

using RudidUtil::FormatHelper;
namespace Tiff = RudidUtil::Settings::SaveOptions::Tiff;

// The box an embedded thumbnail is fitted into, and its JPEG quality in percent.
constexpr int THUMBNAIL_SIZE = 160;
constexpr int THUMBNAIL_QUALITY = 80;

const Proc::Color WHITE{255, 255, 255, 255};

const std::string EXIF_THUMBNAIL_GROUP = "Thumbnail";
// Tags that describe how a TIFF file lays out its pixels. A TIFF file is written with its own; in any
// other file they would describe the file the image came from, not the one written.
const char* const TIFF_LAYOUT_TAGS[] = {
    "ImageWidth",          "ImageLength",  "BitsPerSample",   "Compression",  "PhotometricInterpretation",
    "FillOrder",           "StripOffsets", "SamplesPerPixel", "RowsPerStrip", "StripByteCounts",
    "PlanarConfiguration", "Predictor",    "ExtraSamples",    "SampleFormat", "TileWidth",
    "TileLength",          "TileOffsets",  "TileByteCounts"};
const std::string TAG_PIXEL_X_DIMENSION = "PixelXDimension";
const std::string TAG_PIXEL_Y_DIMENSION = "PixelYDimension";
const std::string TAG_JPEG_INTERCHANGE_FORMAT = "JPEGInterchangeFormat";
// An ICC profile's header names the colours it describes in bytes 16 to 19 ("RGB ", "CMYK", "GRAY").
constexpr std::size_t ICC_COLOUR_SPACE_END = 20;

[[noreturn]] void FailEncoding(const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(SaveFileExceptionTirvane(description))
                          << TagDovizIdedErrorCode(CannotSaveFile) << TagLevelID(MessageLevelError));
}

// The first entry of the class decides; null entries are skipped. The result still belongs to the
// list and must not outlive it. Null means that the save brought no settings for the format, and
// the callers then use its defaults.
template <class Settings>
const Settings* FindSettings(const RudidUtil::IFormatSettings::List& list)
{
    for (const SP<RudidUtil::IFormatSettings>& entry : list) {
        if (entry && entry->GetClassId() == Settings::CLASS_ID)
            return dynamic_cast<const Settings*>(entry.get());
    }
    return nullptr;
}

// An alpha channel that is 255 throughout carries nothing, so such a frame is written with three
// channels. A single pixel at 254 is enough to keep the fourth.
bool KeepsAlpha(const Proc::IDataVideo& frame)
{
    return FrameTools::HasAlpha(frame) && FrameTools::GetMinAlpha(frame) < 255;
}

// The frame's pixels in one of the packed 8-bit formats as a matrix of its own (channels: 1, 3 or 4).
cv::Mat MatrixOf(const SP<Proc::IDataVideo>& frame, int format, const Proc::Color& pad)
{
    const SP<Proc::IDataVideo> converted = FrameTools::Convert(frame, {format}, false, pad);
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(format);
    // Packed 8-bit formats spend one byte on each channel, so the bytes of a pixel are also the
    // number of channels: 3 for BGR24, 4 for BGRA.
    const int channels = description->bytesPerPixel[0];
    const Conf::FrameInfo& info = *converted->GetFrameInfo();
    cv::Mat pixels(static_cast<int>(info.height), static_cast<int>(info.width), CV_8UC(channels));
    const Proc::ConstPlane plane = converted->GetPlane(0);
    const std::size_t rowBytes = static_cast<std::size_t>(info.width) * channels;
    // Copied row by row because a plane's rows may be padded: a BGR24 row 101 pixels wide holds
    // 303 bytes of pixels, while the next row may start further on.
    for (std::uint32_t y = 0; y < info.height; ++y)
        std::memcpy(pixels.ptr(static_cast<int>(y)), plane.GetOffsetPtr(0, y), rowBytes);
    return pixels;
}

std::vector<std::uint8_t> Encode(const std::string& extension, const cv::Mat& pixels,
                                 const std::vector<int>& parameters, const std::string& format)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (ImageCodecsModule::Encode(extension, pixels, parameters, bytes, error))
        return bytes;
    // The module may fail without giving a reason; the message then ends after the format's name.
    FailEncoding("Cannot encode the image as " + format + (error.empty() ? std::string() : ": " + error));
}

ImageCodecsModule::TiffCompression TiffCompressionOf(const std::string& compression)
{
    using Compression = ImageCodecsModule::TiffCompression;
    if (compression == Tiff::VAL_COMPRESSION_ALGORITHM_RAW)
        return Compression::None;
    if (compression == Tiff::VAL_COMPRESSION_ALGORITHM_LZW)
        return Compression::Lzw;
    if (compression == Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE)
        return Compression::Deflate;
    // PackBits is both a choice of its own and the fallback; only an unknown name is logged, and
    // the save goes on.
    if (compression != Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS)
        LOG(WARNING) << "Unknown TIFF compression \"" << compression << "\"; PackBits is used";
    return Compression::PackBits;
}

// pixels: RGB or RGBA.
std::vector<std::uint8_t> EncodeTiff(const cv::Mat& pixels, ImageCodecsModule::TiffCompression compression)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (ImageCodecsModule::EncodeTiff(pixels, compression, bytes, error))
        return bytes;
    FailEncoding("Cannot encode the image as TIFF: " + error);
}

bool HasTag(const Proc::IImageMetadata& metadata, const std::string& subBlock, const std::string& tag)
{
    const Core::Property entry = metadata.GetTag(Proc::IImageMetadata::EXIF, subBlock, tag);
    return entry.GetType() != Core::Property::Empty;
}

std::vector<std::uint8_t> ThumbnailOf(const SP<Proc::IDataVideo>& frame)
{
    const cv::Mat pixels = MatrixOf(frame, Proc::PIX_FMT_BGR24, WHITE);
    // The longer side is brought to 160 and small pictures are not enlarged: 4000 x 3000 gives a
    // scale of 0.04 and 160 x 120, while 100 x 80 stays as it is. The 0.5 rounds to the nearest
    // pixel. The lower bound of 1 is for narrow strips: at 5000 x 10 the height comes to 0.32,
    // which would round to 0, a size cv::resize rejects.
    const double scale =
        std::min(1.0, static_cast<double>(THUMBNAIL_SIZE) / std::max(pixels.cols, pixels.rows));
    cv::Mat small;
    cv::resize(pixels, small,
               cv::Size(std::max(1, static_cast<int>(pixels.cols * scale + 0.5)),
                        std::max(1, static_cast<int>(pixels.rows * scale + 0.5))),
               0, 0, cv::INTER_AREA);
    return Encode(".jpg", small, {cv::IMWRITE_JPEG_QUALITY, THUMBNAIL_QUALITY}, "JPEG");
}

void ReplaceThumbnail(const std::string& filename, const std::vector<std::uint8_t>& thumbnail)
{
    std::string error;
    if (!ImageCodecsModule::WriteJpegThumbnail(filename, thumbnail, error))
        FailEncoding("Cannot write the thumbnail into " + filename + ": " + error);
}

}  // namespace

// A codec, when given, takes precedence over the extension. EncodePixels treats whatever is not
// JPEG, BMP or PNG as TIFF, so a newly admitted format needs a branch there too.
ImageEncoder::Format ImageEncoder::FindFormat(const SettingsSave& settings)
{
    const FormatHelper::FormatDescription description =
        settings.codec.empty() ? FormatHelper::GetFormatDescriptionForExtension(settings.extension, true)
                               : FormatHelper::GetFormatDescriptionForCodec(settings.codec, true);
    const std::string& key = description.first;
    const bool encoded = key == FormatHelper::FORMAT_JPEG || key == FormatHelper::FORMAT_PNG ||
                         key == FormatHelper::FORMAT_BMP || key == FormatHelper::FORMAT_TIFF;
    if (!encoded || description.second.cannotWrite) {
        // An unknown format has no key; the message then names what the settings asked for.
        const std::string named = settings.codec.empty() ? settings.extension : settings.codec;
        FailEncoding("Images cannot be saved as \"" + (key.empty() ? named : key) + "\"");
    }
    return Format{key, description.second};
}

// Turns a scale on which lower is better into OpenCV's percent, where higher is better: the line
// runs from 1, which gives 100, to 32, which gives 1. A setting of 16 gives -16 * -99 / 31 + 1 =
// 52.1, cut to 52. Multiplying before dividing keeps the upper end exact, as 3069 / 31 is 99; a
// rounded factor could fall just short and be cut to one percent less.
int ImageEncoder::JpegQualityPercent(int quality)
{
    using RudidUtil::JpegFormatSettings;
    const int clamped =
        std::clamp(quality, JpegFormatSettings::BEST_QUALITY, JpegFormatSettings::LOWEST_QUALITY);
    return static_cast<int>((clamped - 32) * -99.0 / 31.0 + 1.0);
}

SP<Proc::IDataVideo> ImageEncoder::Process(const SP<const Proc::IDataVideo>& frame,
                                           const SettingsSave& settings)
{
    // The effects change the frame they run on, so they get a copy and the caller's frame stays as
    // it was. They run in the order of the list, each on what the ones before it left.
    SP<Proc::IDataVideo> copy = FrameTools::CopyFrame(*frame);
    for (const std::shared_ptr<Proc::Settings>& step : settings.processing) {
        if (step)
            FrameTools::RunEffect(*step, copy);
    }
    return copy;
}

std::vector<std::uint8_t> ImageEncoder::EncodePixels(const SP<Proc::IDataVideo>& frame, const Format& format,
                                                     const RudidUtil::IFormatSettings::List& settings)
{
    if (format.key == FormatHelper::FORMAT_JPEG) {
        const auto* jpeg = FindSettings<RudidUtil::JpegFormatSettings>(settings);
        const int quality =
            jpeg != nullptr ? jpeg->GetQuality() : RudidUtil::JpegFormatSettings::DEFAULT_QUALITY;
        // OpenCV's encoders expect blue first. JPEG and BMP are written with three channels,
        // whatever alpha the frame has.
        return Encode(".jpg", MatrixOf(frame, Proc::PIX_FMT_BGR24, WHITE),
                      {cv::IMWRITE_JPEG_QUALITY, JpegQualityPercent(quality)}, format.key);
    }
    if (format.key == FormatHelper::FORMAT_BMP)
        return Encode(".bmp", MatrixOf(frame, Proc::PIX_FMT_BGR24, WHITE), {}, format.key);
    const bool alpha = KeepsAlpha(*frame);
    if (format.key == FormatHelper::FORMAT_PNG)
        return Encode(".png", MatrixOf(frame, alpha ? Proc::PIX_FMT_BGRA : Proc::PIX_FMT_BGR24, WHITE), {},
                      format.key);
    const auto* tiff = FindSettings<RudidUtil::TiffFormatSettings>(settings);
    const std::string compression = tiff != nullptr
                                        ? tiff->GetCompressionAlgorithm()
                                        : RudidUtil::TiffFormatSettings().GetCompressionAlgorithm();
    // Unlike the other formats, TIFF goes to libtiff with red first; a BGR matrix here would swap
    // red and blue in the file.
    return EncodeTiff(MatrixOf(frame, alpha ? Proc::PIX_FMT_RGBA : Proc::PIX_FMT_RGB24, WHITE),
                      TiffCompressionOf(compression));
}

// Null tells the caller that the format takes no metadata. Otherwise the result is a clone, so the
// changes below stay out of the save settings and do not reach the next save.
SP<Proc::IImageMetadata> ImageEncoder::PrepareMetadata(const SettingsSave& settings, const Format& format,
                                                       double resolution)
{
    if (!format.record.metadata)
        return nullptr;
    SP<Proc::IImageMetadata> metadata = settings.metadata.GetImageMetadata()->Clone();
    // The pixels are written as they stand, so a rotation left over from the source would make
    // viewers turn them again. A source without the tag does not gain one.
    if (HasTag(*metadata, Proc::IImageMetadata::BLOCK_IMAGE, Proc::IImageMetadata::TAG_ORIENTATION))
        metadata->SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE,
                         Proc::IImageMetadata::TAG_ORIENTATION, Proc::IImageMetadata::VAL_ORIENTATION_NORMAL);
    PassThroughSettings(resolution).FillMetadataSettings(*metadata);
    // The file holds RGB pixels: a profile of other colours (the inks of a CMYK source, grey) would
    // misdescribe them.
    const std::vector<std::uint8_t> profile = metadata->GetIccProfile();
    // The length is tested first, as memcmp reads bytes 16 to 19; a profile too short to hold them
    // is dropped as well. The name is four characters long, so the space after RGB is part of the
    // comparison.
    if (!profile.empty() && (profile.size() < ICC_COLOUR_SPACE_END ||
                             std::memcmp(profile.data() + ICC_COLOUR_SPACE_END - 4, "RGB ", 4) != 0))
        metadata->SetIccProfile({});
    if (format.key != FormatHelper::FORMAT_TIFF) {
        for (const char* tag : TIFF_LAYOUT_TAGS)
            metadata->RemoveTags(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE, tag, {});
    }
    return metadata;
}

// The file at path must already hold the encoded pixels, and frame must be the picture that was
// encoded. The metadata passed in is changed too, so it should be the clone from PrepareMetadata.
void ImageEncoder::WriteMetadata(const ioPath& path, Proc::IImageMetadata& metadata,
                                 const SP<Proc::IDataVideo>& frame)
{
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    const std::pair<const std::string*, std::uint32_t> dimensions[] = {{&TAG_PIXEL_X_DIMENSION, info.width},
                                                                       {&TAG_PIXEL_Y_DIMENSION, info.height}};
    // Only tags that are present are brought up to date: a 4000 x 3000 photo now written at 1200 x
    // 800 gets 1200 and 800, and a source without them stays without.
    for (const auto& dimension : dimensions) {
        if (HasTag(metadata, Proc::IImageMetadata::BLOCK_RUDID, *dimension.first))
            metadata.SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_RUDID, *dimension.first,
                            std::to_string(dimension.second));
    }
    // The metadata still carries the old thumbnail and ReplaceThumbnail changes only the file, so
    // the replacement has to come after this write.
    metadata.WriteToFile(path);
    // The thumbnail of the photo the document was opened from shows what may have been edited away.
    if (HasTag(metadata, EXIF_THUMBNAIL_GROUP, TAG_JPEG_INTERCHANGE_FORMAT))
        ReplaceThumbnail(path.utf8string(), ThumbnailOf(frame));
}

}  // namespace DovizIded
}  // namespace Zelbor
