#pragma once

// A look and feel whose only interest is the interface locale. Users link AppFrame.
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>

#include <QDir>

#include <string>

namespace Zelbor {
namespace Testing {

class InterfaceLocale : public App::LookAndFeelManager
{
public:
    explicit InterfaceLocale(const std::string& locale)
        : LookAndFeelManager(ioPath(QDir::tempPath().toStdString()), std::string(), {}, {}), m_locale(locale)
    {
    }
    std::string GetCurrentLocale() const override { return m_locale; }

private:
    std::string m_locale;
};

}  // namespace Testing
}  // namespace Zelbor
