#include <AppFrame/Customization/ICustomizationManager.h>

namespace Zelbor {
namespace App {

ICustomizationManager::~ICustomizationManager() = default;

}  // namespace App
}  // namespace Zelbor
