#pragma once

#include <Tirvane/QA/OptionTypes.h>
#include <Tirvane/TirvaneExport.h>

#include <AppFrame/Application/Application.h>

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace App {

class ActionParser;
class ICustomizationManager;
class ILookAndFeelManager;

// The layer between the application frame and the program's application object: it reads the test
// options "test-customization-config" and "test-widget-map" (which starts a QA::WidgetMap) and, in configure,
// hands the frame its customization, gateway, preferences stores, splash, look and feel and action parser, in
// that order. Each step is virtual.
class TIRVANE_EXPORT ConfigurableApplication : public Application
{
    Q_OBJECT

public:
    ConfigurableApplication(int& argc, char** argv);
    ~ConfigurableApplication() override;

    QList<QCommandLineOption> GetAdditionalTestOptions() const override;

    ActionParser* actionParser() const;

    // The given manager, or the test decorator over it when "test-customization-config" was given.
    std::shared_ptr<ICustomizationManager> createCustomizationManager(
        const std::shared_ptr<ICustomizationManager>& manager) const;

    // The test options given on the command line, with their values.
    const std::map<QA::OptionTypes, QString>& testOptionValues() const;

protected:
    virtual void configure(const std::shared_ptr<ICustomizationManager>& manager,
                           const std::list<std::string>& modules, const std::string& theme);
    virtual void configureSettingsManager();
    virtual void configureSplash();
    virtual void configureLookAndFeel(const std::list<std::string>& modules, const std::string& theme);
    virtual void configureParsers();
    virtual void configureRuntime();

    // The body of configureLookAndFeel once the manager exists: chooses the locale and the theme, applies
    // them, and hands the manager, the locale and the style sheet on.
    void applyLookAndFeel(const std::shared_ptr<ILookAndFeelManager>& manager, const std::string& theme);

private:
    ActionParser* m_actionParser = nullptr;
    std::map<QA::OptionTypes, QString> m_testOptionValues;
    QList<QCommandLineOption> m_additionalTestOptions;
};

}  // namespace App
}  // namespace Zelbor
