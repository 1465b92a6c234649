#include <EditCore/Exceptions/DovizIdedShapeInfoBadCast.h>

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_EXCEPTION(DovizIdedShapeInfoBadCast);

}  // namespace DovizIded
}  // namespace Zelbor
