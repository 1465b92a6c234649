#include <TirvanePluginsInt/IScene.h>

namespace Zelbor {
namespace Tirvane {

IScene::~IScene() = default;

}  // namespace Tirvane
}  // namespace Zelbor
