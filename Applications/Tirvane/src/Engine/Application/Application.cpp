/*
 * Assembles the program's application object and supplies the product-specific choices for it. The
 * constructor starts the media runtime first, then sets up customization, style, look, settings
 * and hotkeys while the runtime loads on its own thread; configureRuntime, the last step of
 * configure, waits for the runtime. The controls parser and the hotkey registration come after
 * configure because the action handlers exist only from then on. The statistics wrapper created in
 * configureRuntime is shared with the tracker factory and taken out again in the destructor.
 */
#include <Tirvane/Engine/Application/Application.h>

#include <Tirvane/Engine/Application/CustomizationTirvane.h>
#include <Tirvane/Engine/Application/DummySplash.h>

#include <TirvaneUtil/Utils/ApplicationTrackerWrapper.h>
#include <TirvaneUtil/Utils/CustomStyle.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeyManager.h>
#include <TirvaneUtil/Utils/ModuleNames.h>
#include <TirvaneUtil/Utils/PluginConfig.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/IHotkeyEditor.h>
#include <AppFrame/Actions/WidgetControlsParser.h>
#include <AppFrame/Application/RestartApplication.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <AppFrame/Translations/ILocalizationManager.h>
#include <AppFrame/Translations/LocalizationManager.h>
#include <FormatInfo/Settings/SettingsKeys.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <Reporting/Crash/CrashSender.h>
#include <Reporting/Tracking/ApplicationTrackerFactory.h>

#include <QApplication>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {

Application::Application(int& argc, char** argv)
    : App::ConfigurableApplicationMedia(argc, argv, CoreInit::Deferred)
{
    // The runtime's first plug-ins register on its thread while the customization, the preferences and
    // the look are set up here; configureRuntime waits for them.
    StartCore();

    // createCustomizationManager may wrap this in the test manager, so the variable is reassigned
    // and both the crash sender and configure get the final manager.
    std::shared_ptr<App::ICustomizationManager> customization =
        std::make_shared<CustomizationTirvane>(ioPath(CustomizationFileFor(PLUGIN_CONFIG)));
    customization = createCustomizationManager(customization);

    Tracking::InitializeCrashSender(customization);

    // The style goes in before the look: a style set after the style sheet makes the sheet be read anew
    // and puts back the style's own colours, which the sheet's palette then has to set again.
    QApplication::setStyle(CreateCustomStyle(this, StyleMode::Fusion));
    configure(customization, Configuration::GetModuleNames(), ThemeForProductConfig(PLUGIN_CONFIG));

    const auto settings = GetSettingsManager();
    // The default is written only when the key is missing, so a choice the user has already stored
    // is kept.
    if (!settings->HasKey(RudidUtil::Settings::KEY_DOWNLOAD_BACKGROUND_UPDATE))
        settings->SetBool(RudidUtil::Settings::KEY_DOWNLOAD_BACKGROUND_UPDATE,
                          RudidUtil::Settings::DEFAULT_DOWNLOAD_BACKGROUND_UPDATE);

    m_controlsParser = new App::WidgetControlsParser(this);

    // Needs the handlers added by configureParsers. Those that also implement IHotkeyEditor are
    // offered to the hotkey manager; the others are passed over.
    for (App::AbstractHandler* handler : actionParser()->handlers()) {
        if (auto* editor = dynamic_cast<App::IHotkeyEditor*>(handler))
            HotkeyManager::get().addHandler(editor);
    }

    // Lets texts of the runtime's message domain go through Qt's translators.
    // QApplication::translate takes the context before the text, hence the swapped arguments, and
    // the result goes back as UTF-8.
    Core::GetLocalizationManager().RegisterTranslator(
        [](const std::string& text, const std::string& context) {
            return QApplication::translate(context.c_str(), text.c_str()).toUtf8().toStdString();
        },
        {Core::CoreManager::MESSAGE_DOMAIN});

    // Without this attribute Qt would also make the siblings of a native widget native.
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
}

// Runs before the base destructor shuts down the runtime, so the wrapper has left the factory by
// then.
Application::~Application()
{
    if (m_trackerWrapper)
        Tracking::ApplicationTrackerFactory::RemoveWrapper(m_trackerWrapper);
    m_trackerWrapper.reset();
}

App::WidgetControlsParser* Application::controlsParser() const
{
    return m_controlsParser;
}

// Makes a new splash on each call; it is not the object configureSplash installed.
std::shared_ptr<App::ISplash> Application::GetSplash()
{
    return App::CreateSplash();
}

// Null before configureRuntime has run, or when the wrapper is of another type; callers have to
// test for it.
std::shared_ptr<StatisticsEventHandler> Application::GetStatisticsEventHandler() const
{
    const auto* wrapper = dynamic_cast<const ApplicationTrackerWrapper*>(m_trackerWrapper.get());
    return wrapper ? wrapper->GetStatisticsEventHandler() : nullptr;
}

// A non-empty result overrides the saved theme at each start. An empty one lets applyLookAndFeel
// use the saved theme or the default.
std::string Application::ThemeForProductConfig(const std::string& productConfig)
{
    return productConfig == "Snapwell" ? "DarkKV" : std::string();
}

// A configuration "X" gives "TirvaneCustomSettingsX.ini"; an empty one gives
// "TirvaneCustomSettings.ini".
std::string Application::CustomizationFileFor(const std::string& productConfig)
{
    return "TirvaneCustomSettings" + productConfig + ".ini";
}

// Either a first launch or launch type 2 is needed before the option counts. A later launch of
// type 1 gives false whatever the option says, and an unset option gives false too.
bool Application::NeedOpenThankPage(bool firstLaunch, int launchType, const QVariant& option)
{
    if (!firstLaunch && launchType != 2)
        return false;
    return option.isValid() && option.toBool();
}

void Application::TryToRestart(Enums::WorkingMode mode, const QString& text)
{
    App::RestartApplication(mode, QPixmap(QStringLiteral(":/TirvaneUtil/screamer_icon.png")), text);
}

bool Application::NeedOpenUrlThankForInstall() const
{
    return NeedOpenThankPage(IsFirstLaunch(), GetLaunchType(),
                             StyleProvider::Option(StyleProvider::ShowActivatedThanksForInstall));
}

// Any earlier wrapper is removed first, so that two are not registered at once. The wait comes
// last and ends what StartCore began in the constructor: after configure returns, the runtime is
// ready.
void Application::configureRuntime()
{
    if (m_trackerWrapper)
        Tracking::ApplicationTrackerFactory::RemoveWrapper(m_trackerWrapper);
    m_trackerWrapper = ApplicationTrackerWrapper::Create();
    Tracking::ApplicationTrackerFactory::AddWrapper(m_trackerWrapper);
    Core::CoreManager::Instance().WaitUntilInitialized();
}

}  // namespace Tirvane
}  // namespace Zelbor
