#pragma once

#include <AppFrame/AppFrameExport.h>

#include <string>

namespace Zelbor {
namespace App {

// Told by the look-and-feel manager when the interface language or the theme changes.
class APPFRAME_EXPORT ILookAndFeelObserver
{
public:
    virtual ~ILookAndFeelObserver();

    // The locale name now in use, such as "en_US".
    virtual void OnLocaleChanged(const std::string& locale) = 0;
    // The theme now in use, such as "Dark".
    virtual void OnThemeChanged(const std::string& theme) = 0;
};

}  // namespace App
}  // namespace Zelbor
