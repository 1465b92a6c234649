#pragma once

#include <Tirvane/App/ConfigurableApplicationMedia.h>
#include <Tirvane/TirvaneExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QVariant>

#include <memory>
#include <string>

namespace Zelbor {
namespace App {
class ISplash;
class WidgetControlsParser;
}  // namespace App
namespace Tracking {
class IApplicationTrackerWrapper;
}  // namespace Tracking

namespace Tirvane {

class StatisticsEventHandler;

// The program's application object. Its constructor chooses the edition's customization (wrapped for
// testers by "test-customization-config"), runs the configure sequence, whose last step starts the usage
// tracker and the processing runtime, seeds the background-download preference, makes the parser that
// binds buttons, hands the hotkey editors to the hotkey manager and routes the runtime's message
// translations through Qt.
class TIRVANE_EXPORT Application : public App::ConfigurableApplicationMedia
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    App::WidgetControlsParser* controlsParser() const;

    // A new splash that does nothing, on each call.
    static std::shared_ptr<App::ISplash> GetSplash();

    // The statistics handler of the usage-tracker wrapper; empty before the runtime step or for a
    // wrapper of another class.
    std::shared_ptr<StatisticsEventHandler> GetStatisticsEventHandler() const;

    // The theme the configure sequence is given for a product configuration: "DarkKV" for "Snapwell",
    // else none (the stored or the default theme).
    static std::string ThemeForProductConfig(const std::string& productConfig);
    // The customization settings file of a product configuration.
    static std::string CustomizationFileFor(const std::string& productConfig);

    // Whether the thank-you page opens: only on a first launch or the first launch of a new version
    // (launch type 2), and then as the option says (absent: no).
    static bool NeedOpenThankPage(bool firstLaunch, int launchType, const QVariant& option);

    void TryToRestart(Enums::WorkingMode mode, const QString& text) override;
    bool NeedOpenUrlThankForInstall() const override;

protected:
    void configureRuntime() override;

private:
    App::WidgetControlsParser* m_controlsParser = nullptr;
    SP<Tracking::IApplicationTrackerWrapper> m_trackerWrapper;
};

}  // namespace Tirvane
}  // namespace Zelbor
