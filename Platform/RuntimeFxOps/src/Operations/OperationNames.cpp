#include "OperationCreators.h"

#include <PictureParams/ImplRudidNames.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

const std::string& OPENCV_IMPL = Proc::ImplRudidNames::OPENCV;
const std::string UNAVAILABLE_IMPL = "UNAVAILABLE_IMPL";

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
