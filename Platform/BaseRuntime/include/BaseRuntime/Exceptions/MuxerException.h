#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// A media container could not be written.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, MuxerException, ProcException);

}  // namespace Proc
}  // namespace Zelbor
