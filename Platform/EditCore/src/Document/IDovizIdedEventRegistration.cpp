#include <EditCore/Document/IDovizIdedEventRegistration.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedEventRegistration::~IDovizIdedEventRegistration() = default;

}  // namespace DovizIded
}  // namespace Zelbor
