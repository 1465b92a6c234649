#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

// Callbacks of an FFmpeg IO context (avio_alloc_context) that writes into a Core::IDataOutput. The
// opaque pointer is the output as a Core::IDataOutput* (convert from exactly that type to void*).

// Writes the bytes; answers size, AVERROR(ENOSPC) when the output took fewer bytes (a full disk) and
// AVERROR(EIO) when it failed.
AVHELPERS_EXPORT int FFWriteCallback(void* opaque, unsigned char* buffer, int size);

// Moves the write position (whence SEEK_SET, SEEK_CUR or SEEK_END; AVSEEK_FORCE is ignored) and
// answers the new position; with AVSEEK_SIZE answers the size of the output and stays where it is.
// A negative AVERROR when the output cannot do it.
AVHELPERS_EXPORT std::int64_t FFSeekWCallback(void* opaque, std::int64_t offset, int whence);

}  // namespace Proc
}  // namespace Zelbor
