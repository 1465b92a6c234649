#pragma once

#include "VideoIO/PictureDecoder.h"
#include "VideoIO/PictureSource.h"

#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace RuntimeFx {

// What this plug-in's TIFF module (libRuntimeFxTiff) does for it: reading TIFF pictures of printing inks
// with libtiff. The module is opened from the library folder the first time a TIFF picture is read, so
// that libtiff and the libraries behind it are not mapped before; it hands out one table of these through
// its entry point.
struct TiffModuleEntries
{
    // As CmykTiffReader::Decode.
    VideoIO::DecodedPicture (*decodeCmyk)(VideoIO::PictureSource& source,
                                          const SP<const Proc::IFactoryDataVideo>& frames);
};

// The module's entry point.
using TiffModuleEntryPoint = const TiffModuleEntries*();

class TiffModule
{
public:
    static const char* const NAME;
    static const char* const ENTRY_POINT;

    // The module's table, opened once. Throws EffectException when the module cannot be opened.
    static const TiffModuleEntries& Get();
};

namespace VideoIO {

// The module's reader (CmykTiffReader::Decode).
DecodedPicture DecodeCmykTiff(PictureSource& source, const SP<const Proc::IFactoryDataVideo>& frames);

}  // namespace VideoIO

}  // namespace RuntimeFx
}  // namespace Zelbor
