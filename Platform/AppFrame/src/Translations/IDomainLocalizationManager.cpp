#include <AppFrame/Translations/IDomainLocalizationManager.h>

namespace Zelbor {
namespace Core {

IDomainLocalizationManager::~IDomainLocalizationManager() = default;

}  // namespace Core
}  // namespace Zelbor
