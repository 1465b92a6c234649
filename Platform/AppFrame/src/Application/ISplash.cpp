#include <AppFrame/Application/ISplash.h>

namespace Zelbor {
namespace App {

ISplash::~ISplash() = default;

}  // namespace App
}  // namespace Zelbor
