#include <AppFrame/Links/ILinksManager.h>

namespace Zelbor {
namespace App {

ILinksManager::~ILinksManager() = default;

}  // namespace App
}  // namespace Zelbor
