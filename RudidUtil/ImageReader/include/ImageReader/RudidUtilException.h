#pragma once

#include <ImageReader/ImageReaderExport.h>

#include <BaseRuntime/Exceptions/Exception.h>

namespace Zelbor {
namespace RudidUtil {

// Failures of the image utilities.
ZELBOR_DECLARE_EXCEPTION(IMAGEREADER_EXPORT, RudidUtilException, Zelbor::Exception);

}  // namespace RudidUtil
}  // namespace Zelbor
