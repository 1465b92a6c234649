#include "VideoIO/CmykTiffReader.h"

#include "VideoIO/TiffModule.h"

#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {
namespace {

// Whether the data begins with a TIFF header (classic or big TIFF, either byte order).
bool HasTiffHeader(PictureSource& source)
{
    std::uint8_t head[4] = {};
    if (source.ReadAt(0, head, sizeof(head)) != sizeof(head))
        return false;
    const bool little = head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
    const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return little || big;
}

}  // namespace

// Only TIFF data opens the module that reads it.
DecodedPicture CmykTiffReader::Decode(PictureSource& source, const SP<const Proc::IFactoryDataVideo>& frames)
{
    if (!HasTiffHeader(source))
        return {};
    return TiffModule::Get().decodeCmyk(source, frames);
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
