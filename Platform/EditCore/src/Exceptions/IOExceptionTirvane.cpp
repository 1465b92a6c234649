#include <EditCore/Exceptions/IOExceptionTirvane.h>

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_EXCEPTION(IOExceptionTirvane);

}  // namespace DovizIded
}  // namespace Zelbor
