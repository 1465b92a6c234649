#pragma once

#include <MediaCore/Frames/IBlob.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

// The largest picture a camera RAW file carries beside its sensor data, as it is stored (mostly
// JPEG). A file counts as RAW when exiv2 knows its RAW format, or when it is TIFF-based and either
// has a DNG version or a RAW extension.
class RawPreview
{
public:
    // Throws EffectException for data that is no RAW file or carries no picture.
    static SP<Proc::IBlob> FromFile(const ioPath& path);
    static SP<Proc::IBlob> FromBlob(const SP<Proc::IBlob>& data);
};

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
