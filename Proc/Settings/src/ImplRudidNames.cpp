/*
 * Supplies the string keys that name the processing implementations, as shared constants built at
 * program start-up.
 */
#include <PictureParams/ImplRudidNames.h>

namespace Zelbor {
namespace Proc {
namespace ImplRudidNames {

const std::string IMAGEMAGICK = "IMAGEMAGICK_IMPL";
const std::string ITK = "ITK_IMPL";
const std::string OPENCV = "OPENCV_IMPL";
// From here on the value equals the constant's name, without the _IMPL ending of the three above.
const std::string DLIB = "DLIB";
const std::string GMIC = "GMIC";
const std::string RAW = "RAW";
const std::string NN = "NN";

}  // namespace ImplRudidNames
}  // namespace Proc
}  // namespace Zelbor
