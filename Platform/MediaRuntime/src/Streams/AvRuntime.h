#pragma once

#include <Streams/AvRuntimeEntries.h>

namespace Zelbor {
namespace Proc {

// The runtime's FFmpeg module, opened from the library folder the first time a media stream or the
// codec list is asked for, so that FFmpeg is not loaded before.
class AvRuntime
{
public:
    static const char* const MODULE_NAME;
    static const char* const ENTRY_POINT;

    // The module's table; null when the module cannot be opened (logged once).
    static const AvRuntimeEntries* Get();
};

}  // namespace Proc
}  // namespace Zelbor
