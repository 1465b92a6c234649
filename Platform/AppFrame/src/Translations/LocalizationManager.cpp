/*
 * Sends each text to the translate function registered for its domain and gives the text back
 * unchanged when there is none. A single manager for the process keeps the functions in a map
 * behind a mutex. The objects handed out per domain hold no translations; they add their domain
 * name and forward to that manager.
 */
#include <AppFrame/Translations/LocalizationManager.h>

#include <QLocale>
#include <QString>

#include <map>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace Core {

namespace {

class LocalizationManagerImpl : public ILocalizationManager
{
public:
    void RegisterTranslator(const TranslateFunction& translate,
                            const std::list<std::string>& domains) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& domain : domains) {
            // An empty function unregisters the domain; a later registration replaces an earlier
            // one.
            if (translate)
                m_translators[domain] = translate;
            else
                m_translators.erase(domain);
        }
    }

    std::string Translate(const std::string& domain, const std::string& text,
                          const std::string& context) const override
    {
        // Copied under the lock and called after it is released, so a translator may itself call
        // this manager without a deadlock.
        TranslateFunction translate;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_translators.find(domain);
            if (found != m_translators.end())
                translate = found->second;
        }
        return translate ? translate(text, context) : text;
    }

    std::string GetLocaleDisplayName(const std::string& locale) const override
    {
        const QString code = QString::fromStdString(locale);
        const QLocale qlocale(code);
        // QLocale may settle on another language for a code it does not know, so the language
        // parts are compared. "de_DE" matches on "de"; "de-DE" has no underscore and comes back
        // unchanged.
        if (code.isEmpty() || qlocale.language() == QLocale::C ||
            qlocale.name().section('_', 0, 0) != code.section('_', 0, 0)) {
            return locale;
        }
        QString name = qlocale.nativeLanguageName();
        if (name.isEmpty())
            return locale;
        name[0] = qlocale.toUpper(name.left(1)).at(0);
        return name.toStdString();
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, TranslateFunction> m_translators;
};

class DomainLocalizationManager : public IDomainLocalizationManager
{
public:
    DomainLocalizationManager(ILocalizationManager& manager, std::string domain)
        : m_manager(manager), m_domain(std::move(domain))
    {
    }

    const std::string& GetDomain() const override { return m_domain; }

    std::string Translate(const std::string& text, const std::string& context) const override
    {
        return m_manager.Translate(m_domain, text, context);
    }

    std::string GetLocaleDisplayName(const std::string& locale) const override
    {
        return m_manager.GetLocaleDisplayName(locale);
    }

private:
    ILocalizationManager& m_manager;
    std::string m_domain;
};

}  // namespace

ILocalizationManager& GetLocalizationManager()
{
    static LocalizationManagerImpl manager;
    return manager;
}

std::shared_ptr<IDomainLocalizationManager> GetLocalizationManagerForDomain(const std::string& domain)
{
    // The domain needs no translator yet, because the lookup happens at each Translate call.
    return std::make_shared<DomainLocalizationManager>(GetLocalizationManager(), domain);
}

}  // namespace Core
}  // namespace Zelbor
