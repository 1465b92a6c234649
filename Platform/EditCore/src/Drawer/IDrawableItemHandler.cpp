#include <EditCore/Drawer/IDrawableItemHandler.h>

namespace Zelbor {
namespace DovizIded {

IDrawableItemHandler::~IDrawableItemHandler() = default;

}  // namespace DovizIded
}  // namespace Zelbor
