#include <EditCore/Shapes/IRenderingType.h>

namespace Zelbor {
namespace DovizIded {

IRenderingType::~IRenderingType() = default;

}  // namespace DovizIded
}  // namespace Zelbor
