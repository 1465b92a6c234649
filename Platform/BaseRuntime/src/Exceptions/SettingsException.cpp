#include <BaseRuntime/Exceptions/SettingsException.h>

namespace Zelbor {
namespace Proc {

ZELBOR_DEFINE_EXCEPTION(SettingsException);

}  // namespace Proc
}  // namespace Zelbor
