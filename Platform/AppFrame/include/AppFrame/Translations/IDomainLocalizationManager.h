/*
 * A view of the localization manager bound to one domain, so callers pass only the text and its
 * context and never name the domain.
 */
#pragma once

#include <AppFrame/AppFrameExport.h>

#include <string>

namespace Zelbor {
namespace Core {

// The localization of one domain.
class APPFRAME_EXPORT IDomainLocalizationManager
{
public:
    virtual ~IDomainLocalizationManager();

    virtual const std::string& GetDomain() const = 0;
    virtual std::string Translate(const std::string& text, const std::string& context) const = 0;
    virtual std::string GetLocaleDisplayName(const std::string& locale) const = 0;
};

}  // namespace Core
}  // namespace Zelbor
