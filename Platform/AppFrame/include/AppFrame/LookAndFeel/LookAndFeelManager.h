#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QString>
#include <QStringList>

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QTranslator;

namespace Zelbor {
namespace App {

// Themes and interface languages from the application's Qt resources (":/resources") and from the
// resources folder given (<folder>); the resources are searched first.
//
// Themes: every folder "themes/<Theme>" is a theme, listed by name in byte order. Applying one makes
// its description, for every module in order: "themes/<Theme>/<module>/style.qss" and
// "themes/<Theme>/<module>/fonts_linux.qss" (style sheets), the files of "themes/<Theme>/<module>/fonts"
// (fonts) and "themes/<Theme>/<module>.rcc" (resources), each where it exists. The style sheet joins the
// description's style sheets, read as UTF-8, in order. The theme's name is set on the application object
// as the property named by the theme key, for style sheets and code that ask for it.
//
// Languages: "en_US", the language of the interface texts, and every locale that has a translation
// "locales/<module>_<locale>.qm" of one of the modules; a non-empty offered list replaces that list.
// Applying a locale installs the modules' translations of it (and Qt's own, "qtbase_<language>", from
// Qt's translation folder when the modules include "qt"), makes it Qt's default locale and sends the
// application a language change. The modules' "en_US" catalogues, where they exist, are installed under
// every locale, beneath its own: they give the English words for names the code translates from
// identifiers. Applying the current locale again installs the catalogues registered since.
//
// Observers are told about a new locale or theme after it is applied. Made and used on the interface
// thread; the getters may be called from any thread.
class APPFRAME_EXPORT LookAndFeelManager : public ILookAndFeelManager
{
public:
    // The language the interface texts are written in.
    static const std::string SOURCE_LOCALE;

    LookAndFeelManager(const ioPath& resourcesFolder, const std::string& themeKey,
                       const std::list<std::string>& modules, const std::list<std::string>& offeredLocales);
    LookAndFeelManager(const LookAndFeelManager&) = delete;
    LookAndFeelManager& operator=(const LookAndFeelManager&) = delete;
    ~LookAndFeelManager() override;

    std::list<std::string> GetThemeNames() const override;
    void ApplyTheme(const std::string& name) override;
    std::string GetCurrentTheme() const override;

    std::list<std::string> GetAvailableLocales() const override;
    void ApplyLocale(const std::string& locale) override;
    std::string GetCurrentLocale() const override;

    void SetThemeDescription(const ThemeDescription& description) override;
    ThemeDescription GetThemeDescription() const override;
    std::string GetStyleSheet() const override;

    void AddObserver(ILookAndFeelObserver* observer) override;
    void RemoveObserver(ILookAndFeelObserver* observer) override;

private:
    // Where the folder of the relative path may be: in the resources, then in the resources folder.
    QStringList Places(const QString& relative) const;
    std::vector<ILookAndFeelObserver*> Observers() const;
    // The translation files of the locale that exist now, in the order they are installed.
    QStringList CatalogueFiles(const std::string& locale) const;
    // Replaces the installed translations when their files differ; true when it did.
    bool InstallTranslations(const std::string& locale);

    const QString m_resourcesFolder;
    const QString m_themeKey;
    const std::list<std::string> m_modules;
    const std::list<std::string> m_offeredLocales;

    mutable std::mutex m_mutex;
    std::string m_theme;
    std::string m_locale;
    ThemeDescription m_description;
    std::vector<ILookAndFeelObserver*> m_observers;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QStringList m_translationFiles;
};

}  // namespace App
}  // namespace Zelbor
