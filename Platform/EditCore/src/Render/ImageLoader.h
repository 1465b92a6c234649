#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Zelbor {
namespace DovizIded {

class ReadAheadJob;

// Reads image files for the document through the runtime's video input/output effect: its default
// implementation first, then the others it lists. The picture is brought into the working format and
// turned upright by its Exif orientation (the metadata keeps the stored orientation).
class ImageLoader
{
public:
    struct Result
    {
        SP<Proc::IDataVideo> frame;
        SP<Proc::IImageMetadata> metadata;
        // Dots per inch the picture gives; -1 when it gives none.
        double resolution = -1.0;
    };

    // An early picture of the file, upright, with the size of the whole upright image.
    using PreviewHandler =
        std::function<void(const SP<Proc::IDataVideo>& preview, std::uint32_t width, std::uint32_t height)>;
    struct Preview
    {
        PreviewHandler handler;
        // The least size the preview covers; JPEG files too small to reduce to it get none.
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    // Proc::EffectException "Cannot load frame from "<path>"" when no implementation reads the file;
    // Core::MemoryException when the pixels cannot be had. With a preview handler, a large JPEG is
    // decoded at a reduced scale on the calling thread while another thread loads it in full, and the
    // handler receives the reduced picture before Load returns (what the handler throws is logged).
    static Result Load(const ioPath& path);
    static Result Load(const ioPath& path, const Preview& preview);
    // The same, with the reduced picture a read-ahead of the file has (or is still decoding) when it
    // serves this path: the handler receives it, then the file is read in full; else as above.
    static Result Load(const ioPath& path, const Preview& preview, ReadAheadJob* readAhead);

    // A reduced picture of a large JPEG, upright, with the size of the whole upright image; no frame when
    // the file gives none (not a JPEG, or too small to reduce to the size).
    struct ReducedPicture
    {
        SP<Proc::IDataVideo> frame;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // The Exif orientation the frame is still stored with; 0 once upright.
        int orientation = 0;
    };
    static ReducedPicture DecodeReducedPicture(const ioPath& path, std::uint32_t width, std::uint32_t height);
    // The same picture as the file stores it, its frame made by the given factory, so that it needs
    // nothing of the processing runtime: the orientation is left for MakeUpright. The size that the
    // picture covers (width, height) is upright.
    static ReducedPicture DecodeStoredPicture(const ioPath& path, std::uint32_t width, std::uint32_t height,
                                              const Proc::IFactoryDataVideo& frames);
    // Turns a picture from DecodeStoredPicture upright (with the processing runtime).
    static void MakeUpright(ReducedPicture& picture);

    // The Exif orientation (1 to 8) of the metadata; 0 when it has none or it cannot be read.
    static int GetOrientation(const Proc::IImageMetadata& metadata);
    // Turns a frame stored with that orientation upright: mirrored first, then turned.
    static void Orient(SP<Proc::IDataVideo>& frame, int orientation);

private:
    static Result LoadFull(const ioPath& path);
    // Hands the handler the picture (if any); what the handler throws is logged.
    static void SendPreview(const ioPath& path, const Preview& preview, const ReducedPicture& picture);
};

}  // namespace DovizIded
}  // namespace Zelbor
