/*
 * Opens a raw media stream through the FFmpeg module's table of functions.
 */
#include <MediaRuntime/Streams/StreamAccess.h>

#include <Streams/AvRuntime.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace StreamAccess {

SP<Proc::IStreamRaw> OpenStreamRaw(const ioPath& path, Proc::MediaType type)
{
    const Proc::AvRuntimeEntries* av = Proc::AvRuntime::Get();
    // Without the module there is no table to call through, so the caller gets a ProcException
    // that carries the path.
    if (!av) {
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::ProcException("Cannot open media file: the media module is missing")
                     << TagFilename(path.utf8string())));
    }
    return av->openStreamRaw(path, type);
}

}  // namespace StreamAccess
}  // namespace Zelbor
