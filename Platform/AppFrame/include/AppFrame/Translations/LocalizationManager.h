#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/Translations/IDomainLocalizationManager.h>
#include <AppFrame/Translations/ILocalizationManager.h>

#include <memory>
#include <string>

namespace Zelbor {
namespace Core {

// The process's localization manager. Safe to use from any thread; translators are called outside its
// lock.
APPFRAME_EXPORT ILocalizationManager& GetLocalizationManager();

// The localization of one domain, over the process's manager.
APPFRAME_EXPORT std::shared_ptr<IDomainLocalizationManager> GetLocalizationManagerForDomain(
    const std::string& domain);

}  // namespace Core
}  // namespace Zelbor
