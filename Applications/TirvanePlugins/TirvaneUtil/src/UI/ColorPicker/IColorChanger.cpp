#include <TirvaneUtil/UI/ColorPicker/IColorChanger.h>

namespace Zelbor {
namespace Tirvane {

IColorChanger::~IColorChanger() = default;

}  // namespace Tirvane
}  // namespace Zelbor
