#pragma once

#include <MediaRuntime/Codecs/MediaType.h>
#include <MediaRuntime/MediaRuntimeExport.h>
#include <MediaRuntime/Streams/IStreamRaw.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace StreamAccess {

// Opens the best stream of the media type in a media or image file. Null when the file has no such
// stream; throws Proc::ProcException (with the file name) when the file cannot be opened or read.
MEDIARUNTIME_EXPORT SP<Proc::IStreamRaw> OpenStreamRaw(const ioPath& path, Proc::MediaType type);

}  // namespace StreamAccess
}  // namespace Zelbor
