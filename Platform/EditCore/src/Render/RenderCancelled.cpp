#include "Render/RenderCancelled.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_EXCEPTION(RenderCancelled);

}  // namespace DovizIded
}  // namespace Zelbor
