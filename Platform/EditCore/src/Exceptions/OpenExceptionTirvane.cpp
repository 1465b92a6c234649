#include <EditCore/Exceptions/OpenExceptionTirvane.h>

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_EXCEPTION(OpenExceptionTirvane);

}  // namespace DovizIded
}  // namespace Zelbor
