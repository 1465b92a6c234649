#pragma once

#include <AppFrame/AppFrameExport.h>

#include <functional>
#include <list>
#include <string>

namespace Zelbor {
namespace Core {

// Translation of the messages of the libraries that have no Qt translations of their own. Each
// library's messages belong to a domain; the application registers the function that translates a
// domain's messages (a text and its context, UTF-8).
class APPFRAME_EXPORT ILocalizationManager
{
public:
    using TranslateFunction = std::function<std::string(const std::string& text, const std::string& context)>;

    virtual ~ILocalizationManager();

    // The function translates the domains' messages from now on; a later registration for a domain
    // replaces the earlier one, an empty function removes it.
    virtual void RegisterTranslator(const TranslateFunction& translate,
                                    const std::list<std::string>& domains) = 0;
    // The domain's translation of the text; the text itself when the domain has no translator.
    virtual std::string Translate(const std::string& domain, const std::string& text,
                                  const std::string& context) const = 0;
    // The name of a locale ("de_DE") in its own language ("Deutsch"), UTF-8; the code itself for a
    // code that names no language.
    virtual std::string GetLocaleDisplayName(const std::string& locale) const = 0;
};

}  // namespace Core
}  // namespace Zelbor
