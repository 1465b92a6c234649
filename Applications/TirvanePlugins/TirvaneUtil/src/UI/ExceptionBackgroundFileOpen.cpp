#include <TirvaneUtil/UI/ExceptionBackgroundFileOpen.h>

namespace Zelbor {
namespace Tirvane {

ZELBOR_DEFINE_EXCEPTION(ExceptionBackgroundFileOpen);

}  // namespace Tirvane
}  // namespace Zelbor
