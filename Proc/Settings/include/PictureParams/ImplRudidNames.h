#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {
namespace ImplRudidNames {

// Implementation names of effects, beside the runtime's own (ImplNames).
PICTUREPARAMS_EXPORT extern const std::string IMAGEMAGICK;
PICTUREPARAMS_EXPORT extern const std::string ITK;
PICTUREPARAMS_EXPORT extern const std::string OPENCV;
PICTUREPARAMS_EXPORT extern const std::string DLIB;
PICTUREPARAMS_EXPORT extern const std::string GMIC;
PICTUREPARAMS_EXPORT extern const std::string RAW;
PICTUREPARAMS_EXPORT extern const std::string NN;

}  // namespace ImplRudidNames
}  // namespace Proc
}  // namespace Zelbor
