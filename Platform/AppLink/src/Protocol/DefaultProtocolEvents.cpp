#include <AppLink/Protocol/DefaultProtocolEvents.h>

namespace Zelbor {
namespace App {

DefaultProtocolEvents::~DefaultProtocolEvents() = default;

}  // namespace App
}  // namespace Zelbor
