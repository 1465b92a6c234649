// The RAW module's reader: the embedded pictures of camera RAW files through exiv2.
#include "VideoIO/RawModule.h"

#include "EffectError.h"

#include <MediaCore/Frames/Blob.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>
#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {
namespace {

// Exiv2 sees these RAW formats as TIFF; the extension (or a DNG version) tells them from plain TIFF.
const std::set<std::string> TIFF_BASED_RAW_EXTENSIONS = {"3fr", "arw", "dcr", "dng", "erf", "iiq",
                                                         "k25", "kdc", "mef", "mos", "nef", "nrw",
                                                         "pef", "rwl", "sr2", "srf", "srw"};

// Exiv2's XMP parser has to be initialised once before threads share it; both readers call this
// first, and call_once makes those calls race-free.
void InitExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::XmpParser::initialize(); });
}

// Gives "nef" for "/a/IMG.NEF". A dot before the last slash belongs to a directory, so
// "/a.b/photo" has no extension and gives an empty string.
std::string LowerExtension(const std::string& filename)
{
    const std::size_t dot = filename.find_last_of('.');
    const std::size_t slash = filename.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = filename.substr(dot + 1);
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Needs the metadata to have been read, as it looks into the Exif data. For data from memory the
// filename is empty, so a TIFF-based picture counts as RAW there only by its DNG version tag.
bool IsRaw(const Exiv2::Image& image, const std::string& filename)
{
    switch (image.imageType()) {
        case Exiv2::ImageType::cr2:
        case Exiv2::ImageType::crw:
        case Exiv2::ImageType::mrw:
        case Exiv2::ImageType::orf:
        case Exiv2::ImageType::raf:
        case Exiv2::ImageType::rw2:
            return true;
        case Exiv2::ImageType::tiff: {
            const Exiv2::ExifData& exif = image.exifData();
            if (exif.findKey(Exiv2::ExifKey("Exif.Image.DNGVersion")) != exif.end())
                return true;
            return TIFF_BASED_RAW_EXTENSIONS.count(LowerExtension(filename)) != 0;
        }
        default:
            return false;
    }
}

// Shared by both readers: loads the metadata, refuses what is not RAW, and extracts only the
// preview with the most pixels.
SP<Proc::IBlob> LargestPreview(Exiv2::Image& image, const std::string& filename)
{
    // Must come first: both the RAW check and the preview list work on the metadata loaded here.
    image.readMetadata();
    if (!IsRaw(image, filename))
        ThrowEffectError("Not a RAW file", filename);
    const Exiv2::PreviewManager previews(image);
    const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
    if (list.empty())
        ThrowEffectError("The RAW file carries no picture", filename);
    // Sorted by pixel count; previews of unknown size are ordered by their bytes among themselves.
    const auto largest = std::max_element(
        list.begin(), list.end(), [](const Exiv2::PreviewProperties& a, const Exiv2::PreviewProperties& b) {
            // Multiplied in 64 bits so that large sizes do not wrap. 6000 x 4000 gives 24000000
            // and beats 160 x 120 with 19200; an unknown size counts as 0 pixels and loses to
            // every known one.
            const std::uint64_t pixelsA = std::uint64_t{a.width_} * a.height_;
            const std::uint64_t pixelsB = std::uint64_t{b.width_} * b.height_;
            return pixelsA != pixelsB ? pixelsA < pixelsB : a.size_ < b.size_;
        });
    const Exiv2::PreviewImage preview = previews.getPreviewImage(*largest);
    // The list came from the metadata alone; only the extraction shows whether there are bytes
    // behind the entry.
    if (!preview.pData() || preview.size() == 0)
        ThrowEffectError("The RAW file carries no picture", filename);
    VLOG(30) << "RAW picture " << preview.width() << "x" << preview.height() << " of " << preview.size()
             << " bytes (" << preview.mimeType() << ")";
    return SP<Proc::IBlob>(new Proc::Blob(preview.pData(), preview.size()));
}

}  // namespace

// Failures reach the caller as exceptions carrying the filename, whether they come from the checks
// here or from Exiv2.
SP<Proc::IBlob> ReadRawPreviewFromFile(const ioPath& path)
{
    InitExiv2();
    const std::string& filename = path.utf8string();
    try {
        // A file by name only: never a URL, standard input or a data URI.
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(filename));
        // Takes ownership of the file object, so io is not to be used after this line.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (!image.get())
            ThrowEffectError("Not a RAW file", filename);
        return LargestPreview(*image, filename);
    } catch (const Zelbor::Exception&) {
        // Errors raised by the checks above already have their message and pass unchanged; the
        // next handler rewrites those of Exiv2 and the standard library.
        throw;
    } catch (const std::exception& e) {
        ThrowEffectError(std::string("Cannot read the RAW file: ") + e.what(), filename);
    }
}

// As ReadRawPreviewFromFile, but for a file held in memory, so errors carry an empty name. A null
// blob and one without bytes are refused before Exiv2 sees them.
SP<Proc::IBlob> ReadRawPreviewFromBlob(const SP<Proc::IBlob>& data)
{
    InitExiv2();
    if (!data || !data->GetData() || data->GetSize() == 0)
        ThrowEffectError("Not a RAW file", std::string());
    try {
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(data->GetData(), static_cast<long>(data->GetSize()));
        if (!image.get())
            ThrowEffectError("Not a RAW file", std::string());
        // Without a filename there is no extension to go by, which leaves IsRaw with the image
        // type and the DNG tag.
        return LargestPreview(*image, std::string());
    } catch (const Zelbor::Exception&) {
        throw;
    } catch (const std::exception& e) {
        ThrowEffectError(std::string("Cannot read the RAW data: ") + e.what(), std::string());
    }
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
