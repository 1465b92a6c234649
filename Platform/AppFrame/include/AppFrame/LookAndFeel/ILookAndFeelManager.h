#pragma once

#include <AppFrame/AppFrameExport.h>

#include <list>
#include <string>

namespace Zelbor {
namespace App {

class ILookAndFeelObserver;

// The interface language and the theme of the application, and the style sheet the theme makes.
class APPFRAME_EXPORT ILookAndFeelManager
{
public:
    // What a theme is made of: files on disk or Qt resources (":/...").
    struct ThemeDescription
    {
        // Style sheets, joined in this order into the application style sheet.
        std::list<std::string> styleSheets;
        // Font files added to the application's fonts.
        std::list<std::string> fonts;
        // Compiled Qt resource files (.rcc) registered for the images the style sheets name.
        std::list<std::string> resources;
    };

    // Folder and preference names, theme names and locale names. Declared here, defined once by the
    // application's shared utility library (TirvaneUtil), which every user of them links.
    static const std::string ROOT;
    static const std::string LOCALES;
    static const std::string THEMES;
    static const std::string locale;
    static const std::string localeUnknown;
    static const std::string localeDefault;
    static const std::string theme;
    static const std::string themeDefault;
    static const std::string themeLight;
    static const std::string themeDark;
    static const std::string English;
    static const std::string Russian;
    static const std::string Japanese;
    static const std::string Polish;
    static const std::string Italian;
    static const std::string German;
    static const std::string Turkish;
    static const std::string French;
    static const std::string Spanish;
    static const std::string Dutch;
    static const std::string Brazilian;
    static const std::string SimpChinese;
    static const std::string Korean;
    static const std::string TradChinese;

    virtual ~ILookAndFeelManager();

    // The themes that can be applied, in order.
    virtual std::list<std::string> GetThemeNames() const = 0;
    // Makes the theme current and its description the manager's; a name that is not listed changes
    // nothing. The current theme applied again is composed again from the files there are now; the
    // observers hear only of a change.
    virtual void ApplyTheme(const std::string& name) = 0;
    virtual std::string GetCurrentTheme() const = 0;

    // The locales the interface can be shown in, in order.
    virtual std::list<std::string> GetAvailableLocales() const = 0;
    // Switches the interface language; an unknown or unavailable locale chooses the system's language
    // when it is available, else the first available one.
    virtual void ApplyLocale(const std::string& locale) = 0;
    virtual std::string GetCurrentLocale() const = 0;

    // Replaces the description the style sheet is made from.
    virtual void SetThemeDescription(const ThemeDescription& description) = 0;
    virtual ThemeDescription GetThemeDescription() const = 0;
    // The application style sheet (UTF-8) made from the current description.
    virtual std::string GetStyleSheet() const = 0;

    // Observers are not owned; remove one before it is destroyed.
    virtual void AddObserver(ILookAndFeelObserver* observer) = 0;
    virtual void RemoveObserver(ILookAndFeelObserver* observer) = 0;
};

}  // namespace App
}  // namespace Zelbor
