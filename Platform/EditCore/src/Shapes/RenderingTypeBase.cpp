#include <EditCore/Shapes/RenderingTypeBase.h>

namespace Zelbor {
namespace DovizIded {

RenderingTypeBase::~RenderingTypeBase() = default;

}  // namespace DovizIded
}  // namespace Zelbor
