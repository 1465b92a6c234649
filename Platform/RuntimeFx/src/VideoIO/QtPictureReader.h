#pragma once

#include "VideoIO/PictureSource.h"

#include <MediaCore/Frames/IBlob.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

// Reads the raster pictures that FFmpeg has no still-image container for (TGA, ICO, WBMP and the like)
// with Qt's image readers. Vector formats are not read: their pictures may name other files.
class QtPictureReader
{
public:
    // BGRA for pictures with alpha, GRAY8 for grey ones, RGB24 for the others. An empty frame when no
    // raster reader takes the data; EffectException when a recognised picture cannot be read or has
    // more than PictureDecoder::MAX_PIXELS pixels.
    static SP<Proc::IDataVideo> Read(const ioPath& path, const SP<const Proc::IFactoryDataVideo>& frames);
    static SP<Proc::IDataVideo> Read(const SP<Proc::IBlob>& data,
                                     const SP<const Proc::IFactoryDataVideo>& frames);
};

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
