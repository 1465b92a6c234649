#pragma once

#include <EditCore/Document/SettingsSave.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Turns a frame into the bytes of an image file as save settings ask: the processing list on a copy of
// the frame, the pixels encoded in the format (JPEG, PNG and BMP through OpenCV, TIFF through libtiff),
// the metadata written with exiv2 into the formats that carry it.
//
// Pixels: JPEG and BMP keep no transparency, so alpha is laid over white; PNG and TIFF keep an alpha
// channel when the frame has alpha that is not fully opaque, and are RGB otherwise.
//
// JPEG quality: the settings' scale runs from 1 (best) to 32 (lowest); the encoder's quality in percent
// is trunc((quality - 32) * -99 / 31 + 1), so 1 gives 100, 4 gives 90, 16 gives 52 and 32 gives 1, the
// same line along which the save dialog shows the scale. Values outside the scale are taken as its ends.
//
// TIFF: 8 bits per sample, contiguous samples, unassociated alpha; compression none, PackBits, LZW or
// ZIP (deflate; LZW and ZIP with the horizontal predictor); a compression text the editor does not know
// is written as PackBits, the format's default.
//
// Metadata: a copy of the settings' metadata, in which the orientation (when the copy has one) says
// normal, since the pixels are upright, a colour profile stays only when it describes RGB colours, the
// photo's pixel dimensions (when it has them) give the written size, the image's resolution is that of the
// document, and an embedded Exif thumbnail is replaced by one of the written image. A TIFF file keeps the
// layout tags libtiff wrote (size, samples, compression, strips); other formats get none of the layout tags a
// TIFF source brought along.
class ImageEncoder
{
public:
    struct Format
    {
        std::string key;
        RudidUtil::FormatHelper::FormatRecord record;
    };

    // The format of the settings: their codec, else their extension. SaveFileExceptionTirvane
    // (CannotSaveFile) when it names no format the editor writes.
    static Format FindFormat(const SettingsSave& settings);
    static int JpegQualityPercent(int quality);

    // A copy of the frame with the processing list run on it (the frame itself is not changed).
    static SP<Proc::IDataVideo> Process(const SP<const Proc::IDataVideo>& frame,
                                        const SettingsSave& settings);
    // The pixels of the frame in the format, without metadata.
    static std::vector<std::uint8_t> EncodePixels(const SP<Proc::IDataVideo>& frame, const Format& format,
                                                  const RudidUtil::IFormatSettings::List& settings);
    // The metadata for a file of the format: null when the format carries none, else a copy of the
    // settings' metadata with the orientation normal and the resolution (dots per inch; none when not
    // above 0) set.
    static SP<Proc::IImageMetadata> PrepareMetadata(const SettingsSave& settings, const Format& format,
                                                    double resolution);
    // Writes the metadata into the image file at path, with the photo's pixel dimensions and the
    // embedded thumbnail made to fit frame (the image written there).
    static void WriteMetadata(const ioPath& path, Proc::IImageMetadata& metadata,
                              const SP<Proc::IDataVideo>& frame);
};

}  // namespace DovizIded
}  // namespace Zelbor
