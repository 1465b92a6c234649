#include <EditCore/Shapes/IDrawable.h>

namespace Zelbor {
namespace DovizIded {

IDrawable::~IDrawable() = default;

}  // namespace DovizIded
}  // namespace Zelbor
