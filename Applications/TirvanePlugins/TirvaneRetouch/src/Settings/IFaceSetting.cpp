#include <TirvaneRetouch/Settings/IFaceSetting.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

IFaceSetting::~IFaceSetting() = default;

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
