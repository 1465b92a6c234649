#pragma once

#include <boost/exception/error_info.hpp>

namespace Zelbor {
namespace Proc {

// Error codes of the image effects, carried by TagImageFxErrorCode.
enum ImageFxError : int
{
    WierdInpaintSelection = 1,
    // The neural model file of a downloadable resource is missing.
    NNModelFileNotFound = 2,
    // The neural model cannot be built from its file.
    NNModelFileCorrupted = 3,
};

using TagImageFxErrorCode = boost::error_info<struct TagImageFxErrorCodeTag, ImageFxError>;

}  // namespace Proc
}  // namespace Zelbor
