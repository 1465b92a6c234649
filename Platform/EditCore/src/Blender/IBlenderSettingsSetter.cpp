#include <EditCore/Blender/IBlenderSettingsSetter.h>

namespace Zelbor {
namespace DovizIded {
namespace Blender {

IBlenderSettingsSetter::~IBlenderSettingsSetter() = default;

}  // namespace Blender
}  // namespace DovizIded
}  // namespace Zelbor
