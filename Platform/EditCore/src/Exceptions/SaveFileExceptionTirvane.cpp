#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_EXCEPTION(SaveFileExceptionTirvane);

}  // namespace DovizIded
}  // namespace Zelbor
