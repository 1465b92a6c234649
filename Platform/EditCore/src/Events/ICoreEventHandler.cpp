#include <EditCore/Events/ICoreEventHandler.h>

namespace Zelbor {
namespace DovizIded {

ICoreEventHandler::~ICoreEventHandler() = default;

}  // namespace DovizIded
}  // namespace Zelbor
