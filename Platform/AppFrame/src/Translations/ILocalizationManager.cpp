#include <AppFrame/Translations/ILocalizationManager.h>

namespace Zelbor {
namespace Core {

ILocalizationManager::~ILocalizationManager() = default;

}  // namespace Core
}  // namespace Zelbor
