#include <EditCore/Exceptions/DovizIdedException.h>

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_EXCEPTION(DovizIdedException);

}  // namespace DovizIded
}  // namespace Zelbor
