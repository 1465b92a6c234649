#pragma once

#include <ImageReader/ImageReaderExport.h>
#include <ImageReader/RudidUtilException.h>

namespace Zelbor {
namespace RudidUtil {

// A picture could not be loaded: the description is "Cannot load frame from " and the path in double
// quotation marks; the reason stays in the log.
ZELBOR_DECLARE_EXCEPTION(IMAGEREADER_EXPORT, ImageReaderException, RudidUtilException);

}  // namespace RudidUtil
}  // namespace Zelbor
