#include <Neural/SettingsNeural.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

SettingsNeural::~SettingsNeural() = default;

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
