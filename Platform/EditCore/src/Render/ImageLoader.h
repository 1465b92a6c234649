#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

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

    // Proc::EffectException "Cannot load frame from "<path>"" when no implementation reads the file;
    // Core::MemoryException when the pixels cannot be had.
    static Result Load(const ioPath& path);

    // The Exif orientation (1 to 8) of the metadata; 0 when it has none or it cannot be read.
    static int GetOrientation(const Proc::IImageMetadata& metadata);
    // Turns a frame stored with that orientation upright: mirrored first, then turned.
    static void Orient(SP<Proc::IDataVideo>& frame, int orientation);
};

}  // namespace DovizIded
}  // namespace Zelbor
