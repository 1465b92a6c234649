#pragma once

#include <EditCore/EditCoreExport.h>

#include <BaseRuntime/Path/ioPath.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Zelbor {
namespace DovizIded {

// Replaces a file as one step: the bytes go to a new hidden file in the target's folder, which is
// completed (finish), flushed to the disk and then renamed over the target; the folder is flushed too. A
// save that fails or is interrupted leaves the target as it was, byte for byte, and removes its temporary
// file (a crash may leave one behind, named ".glimmora-save-XXXXXX"). The new file gets the
// permissions of the file it replaces, or those the process's umask gives a new file. A target that is a
// symbolic link is resolved: the file it points to is replaced, the link stays.
//
// Failures throw IOExceptionTirvane with TagFilename (the target) and TagDovizIdedErrorCode:
// PermissionDenied when the folder or file may not be written, LowDiskSpace when the disk or the user's
// quota is full, CannotSaveFile otherwise.
class EDITCORE_EXPORT AtomicFileWriter
{
public:
    // Works on the temporary file (its path) once the bytes are in it, before it is flushed; an exception
    // it throws removes the temporary file and passes on.
    using Finish = std::function<void(const ioPath& temporary)>;

    static void Write(const ioPath& target, const void* data, std::size_t size,
                      const Finish& finish = nullptr);

    // For tests: every write from now on fails with "no space left on the device" once this many bytes
    // have gone into the file; a negative count switches that off.
    static void SetFailureAfterBytes(std::int64_t bytes);
    // For tests: called at the start of every write from now on, on the writing thread, with the target
    // (a test holds a writer there); null switches it off.
    using WriteHook = std::function<void(const ioPath& target)>;
    static void SetWriteHook(WriteHook hook);
};

}  // namespace DovizIded
}  // namespace Zelbor
