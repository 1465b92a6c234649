/*
 * Opens the module of picture encoders on first use and passes each call on to its entry point.
 * The three public methods work alike: they take their pointer from FindEncoders, report a missing
 * one through error, and otherwise return the module's own result. The pointers are looked up once
 * and shared by all callers from then on.
 */
#include "Document/ImageCodecsModule.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

namespace Zelbor {
namespace DovizIded {
namespace {

using EncodeImageEntry = bool(const char*, const cv::Mat*, const std::vector<int>*,
                              std::vector<std::uint8_t>*, std::string*);

using EncodeTiffEntry = bool(const cv::Mat*, int, std::vector<std::uint8_t>*, std::string*);

using WriteThumbnailEntry = bool(const char*, const std::vector<std::uint8_t>*, std::string*);

// The module's entry points; null when it cannot be loaded. Opened once; a module that does not open is
// not tried again.
struct Encoders
{
    EncodeImageEntry* encodeImage = nullptr;
    EncodeTiffEntry* encodeTiff = nullptr;
    WriteThumbnailEntry* writeThumbnail = nullptr;
};

// A function's static is initialized once even when several threads arrive together; the others
// wait until the lookup is done. A failed lookup is kept as well.
const Encoders& FindEncoders()
{
    static const Encoders encoders = [] {
        Encoders found;
        Core::PluginLoader& loader = Core::PluginLoader::Instance();
        const ioPath folder = Core::GetLibraryPath(Core::SysPathLibraries);
        found.encodeImage = loader.Load<EncodeImageEntry>(ImageCodecsModule::NAME, "EncodeImage", folder);
        // Each lookup runs only if the one before succeeded, so a module that does not open is
        // tried once, not three times. The public methods test just their own pointer: with
        // EncodeTiff missing, Encode still works, but WriteJpegThumbnail does not.
        if (found.encodeImage)
            found.encodeTiff = loader.Load<EncodeTiffEntry>(ImageCodecsModule::NAME, "EncodeTiff", folder);
        if (found.encodeTiff)
            found.writeThumbnail =
                loader.Load<WriteThumbnailEntry>(ImageCodecsModule::NAME, "WriteJpegThumbnail", folder);
        if (!found.encodeImage || !found.encodeTiff || !found.writeThumbnail)
            LOG(ERROR) << "The picture encoders (" << ImageCodecsModule::NAME << ") cannot be loaded";
        return found;
    }();
    return encoders;
}

std::string NotLoaded()
{
    return std::string("the encoders of ") + ImageCodecsModule::NAME + " cannot be loaded";
}

}  // namespace

const char* const ImageCodecsModule::NAME = "EditCoreImageCodecs";

bool ImageCodecsModule::Encode(const std::string& extension, const cv::Mat& pixels,
                               const std::vector<int>& parameters, std::vector<std::uint8_t>& bytes,
                               std::string& error)
{
    EncodeImageEntry* encode = FindEncoders().encodeImage;
    if (!encode) {
        error = NotLoaded();
        return false;
    }
    return encode(extension.c_str(), &pixels, &parameters, &bytes, &error);
}

bool ImageCodecsModule::EncodeTiff(const cv::Mat& pixels, TiffCompression compression,
                                   std::vector<std::uint8_t>& bytes, std::string& error)
{
    EncodeTiffEntry* encode = FindEncoders().encodeTiff;
    if (!encode) {
        error = NotLoaded();
        return false;
    }
    // The compression crosses over as its number, Lzw as 2 for example, so the enum's values must
    // stay in step with the module's.
    return encode(&pixels, static_cast<int>(compression), &bytes, &error);
}

bool ImageCodecsModule::WriteJpegThumbnail(const std::string& filename,
                                           const std::vector<std::uint8_t>& thumbnail, std::string& error)
{
    WriteThumbnailEntry* write = FindEncoders().writeThumbnail;
    if (!write) {
        error = NotLoaded();
        return false;
    }
    return write(filename.c_str(), &thumbnail, &error);
}

}  // namespace DovizIded
}  // namespace Zelbor
