/*
 * Forwards decoding to the FFmpeg module, which the first call loads; a module that cannot be
 * loaded makes Decode throw.
 */
#include "VideoIO/PictureDecoder.h"

#include "VideoIO/AvModule.h"

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

DecodedPicture PictureDecoder::Decode(PictureSource& source, const std::string& containerName,
                                      const SP<const Proc::IFactoryDataVideo>& frames)
{
    return AvModule::Get().decodePicture(source, containerName, frames);
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
