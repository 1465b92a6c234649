#include <EditCore/Events/IDrawerEventHandler.h>

namespace Zelbor {
namespace DovizIded {

IDrawerEventHandler::~IDrawerEventHandler() = default;

}  // namespace DovizIded
}  // namespace Zelbor
