#include <EditCore/Shapes/IShapeRenderer.h>

namespace Zelbor {
namespace DovizIded {

IShapeRenderer::~IShapeRenderer() = default;

}  // namespace DovizIded
}  // namespace Zelbor
