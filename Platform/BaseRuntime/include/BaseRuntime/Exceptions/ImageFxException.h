#pragma once

#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Exceptions/ImageFxErrors.h>

namespace Zelbor {
namespace Proc {

// An image effect failed for a reason the interface explains to the user; TagImageFxErrorCode says
// which (a missing or a corrupted model file among them).
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, ImageFxException, Zelbor::Exception);

}  // namespace Proc
}  // namespace Zelbor
