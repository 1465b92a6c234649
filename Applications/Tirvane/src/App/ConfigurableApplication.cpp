/*
 * Builds the configurable layer of the application object: test options, settings stores, splash,
 * look and feel, and action handlers. The constructor reads the test options from the command
 * line, so their values are known before a subclass calls createCustomizationManager and then
 * configure. Configure runs its steps in a fixed order, since later steps read what earlier ones
 * installed: the settings stores need the customization manager's ids, the look needs the product
 * store, and the parsers need the look-and-feel manager. The last step, configureRuntime, is empty
 * here and left to subclasses.
 */
#include <Tirvane/App/ConfigurableApplication.h>

#include <Tirvane/Engine/Application/DummySplash.h>
#include <Tirvane/QA/CustomizationManager.h>
#include <Tirvane/QA/WidgetMap.h>

#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/HotkeyActionHandler.h>
#include <AppFrame/Actions/LinksActionHandler.h>
#include <AppFrame/Actions/LookAndFeelActionHandler.h>
#include <AppFrame/Actions/PlatformActionHandler.h>
#include <AppFrame/Application/ResourcesPath.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/ExternalStimulus/Gateway.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelObserver.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <AppFrame/Settings/SettingsManager.h>
#include <QtBridge/Widgets/StyledPalette.h>

#include <QCommandLineParser>

#include <algorithm>

namespace Zelbor {
namespace App {

namespace {
// The settings stores made in configureSettingsManager share this organization name and differ by
// their id.
const QString CONFIGURABLE_ORGANIZATION = QStringLiteral("Zelbor");
}  // namespace

ConfigurableApplication::ConfigurableApplication(int& argc, char** argv) : Application(argc, argv)
{
    const QCommandLineOption customization(
        QString::fromStdString(QA::options.at(QA::OptionTypes::CustomizationConfig)),
        QStringLiteral("Use test customization configuration"), QStringLiteral("path"));
    // Kept in a list as well, so that GetAdditionalTestOptions hands out the same definitions that
    // are parsed below.
    m_additionalTestOptions.append(customization);
    const QCommandLineOption widgetMap(QString::fromStdString(QA::options.at(QA::OptionTypes::WidgetMap)),
                                       QStringLiteral("Write where the named buttons are to a file"),
                                       QStringLiteral("path"));
    m_additionalTestOptions.append(widgetMap);

    // Parsed here and not in configure because createCustomizationManager, which a subclass calls
    // before configure, already looks into m_testOptionValues. An option that is not set leaves no
    // entry in the map, and that absence is what callers test for.
    QCommandLineParser parser;
    parser.addOptions(m_additionalTestOptions);
    // Options of other layers are not known here: the result does not matter.
    parser.parse(arguments());
    if (parser.isSet(customization))
        m_testOptionValues[QA::OptionTypes::CustomizationConfig] = parser.value(customization);
    if (parser.isSet(widgetMap)) {
        m_testOptionValues[QA::OptionTypes::WidgetMap] = parser.value(widgetMap);
        new QA::WidgetMap(parser.value(widgetMap), this);
    }
}

ConfigurableApplication::~ConfigurableApplication() = default;

QList<QCommandLineOption> ConfigurableApplication::GetAdditionalTestOptions() const
{
    return m_additionalTestOptions;
}

// Set by configureParsers, so it can be used once configure has reached that step.
ActionParser* ConfigurableApplication::actionParser() const
{
    return m_actionParser;
}

const std::map<QA::OptionTypes, QString>& ConfigurableApplication::testOptionValues() const
{
    return m_testOptionValues;
}

// With the customization test option given, wraps the manager in a test manager that receives the
// option's path and the original. Without it the same pointer comes back, so the caller can use
// the result in both cases. Must run before configure, which installs whichever manager it is
// handed.
std::shared_ptr<ICustomizationManager> ConfigurableApplication::createCustomizationManager(
    const std::shared_ptr<ICustomizationManager>& manager) const
{
    const auto found = m_testOptionValues.find(QA::OptionTypes::CustomizationConfig);
    if (found == m_testOptionValues.end())
        return manager;
    return std::make_shared<QA::CustomizationManager>(ioPath(found->second.toUtf8().toStdString()), manager);
}

// The order matters: the customization manager goes in first because configureSettingsManager asks
// it for the settings ids; the look then reads the saved theme and locale from the product store;
// configureParsers takes the finished look-and-feel manager. Subclasses do their own work in
// configureRuntime, when everything before it is in place.
void ConfigurableApplication::configure(const std::shared_ptr<ICustomizationManager>& manager,
                                        const std::list<std::string>& modules, const std::string& theme)
{
    SetCustomizationManager(manager, true);
    SetExternalStimulusGateway(std::make_shared<ExternalStimulus::Gateway>());
    configureSettingsManager();
    configureSplash();
    configureLookAndFeel(modules, theme);
    configureParsers();
    configureRuntime();
}

void ConfigurableApplication::configureSettingsManager()
{
    const auto customization = GetCustomizationManager();
    const QString applicationId = QString::fromStdString(customization->GetApplicationSettingsId());
    SetSettingsManager(std::make_shared<SettingsManager>(applicationId, CONFIGURABLE_ORGANIZATION));

    // A separate product store is made only for an id that is neither empty nor equal to the
    // application's. CustomizationTirvane returns the product id for both, so with it no second
    // store is made.
    const QString productId = QString::fromStdString(customization->GetProductSettingsId());
    if (!productId.isEmpty() && productId != applicationId)
        SetProductSettingsManager(std::make_shared<SettingsManager>(productId, CONFIGURABLE_ORGANIZATION));

    // The mail store has a fixed name that does not depend on the customization;
    // Mediator::OnCollectEmail reads the subscription keys through it.
    SetMailSettingsManager(std::make_shared<SettingsManager>(
        QString::fromStdString(ISettingsManager::NAME_EMAIL_SETTINGS), CONFIGURABLE_ORGANIZATION));
}

void ConfigurableApplication::configureSplash()
{
    SetSplash(CreateSplash());
}

void ConfigurableApplication::configureLookAndFeel(const std::list<std::string>& modules,
                                                   const std::string& theme)
{
    applyLookAndFeel(std::make_shared<LookAndFeelManager>(GetPathToResources(), "ThemeName", modules,
                                                          std::list<std::string>()),
                     theme);
}

// Settles theme and locale, applies them, and saves what was settled. The settings and
// customization managers must already be set, as both are used here without a test.
void ConfigurableApplication::applyLookAndFeel(const std::shared_ptr<ILookAndFeelManager>& manager,
                                               const std::string& theme)
{
    const auto productStore = GetProductSettingsManager();
    const std::string locale =
        productStore->GetString(ILookAndFeelManager::locale, ILookAndFeelManager::localeUnknown);

    // A theme passed in wins over the saved one, and the dark theme is the default. A choice the
    // manager does not list gives way to the first listed theme: "DarkKV" asked for but not listed
    // yields themes.front(). With an empty list the choice stays as it is.
    std::string chosenTheme =
        !theme.empty() ? theme
                       : productStore->GetString(ILookAndFeelManager::theme, ILookAndFeelManager::themeDark);
    const std::list<std::string> themes = manager->GetThemeNames();
    if (!themes.empty() && std::find(themes.begin(), themes.end(), chosenTheme) == themes.end())
        chosenTheme = themes.front();

    manager->ApplyLocale(locale);
    manager->ApplyTheme(chosenTheme);
    SetLookAndFeel(manager);

    // Asked from the manager after ApplyLocale, and not taken from the saved value, so that the
    // customization and the store get the locale really in use, also when the saved one was the
    // unknown locale.
    GetCustomizationManager()->SetCurrentLocale(manager->GetCurrentLocale());
    if (auto* observer = dynamic_cast<ILookAndFeelObserver*>(GetCustomizationManager().get()))
        manager->AddObserver(observer);

    // Saved even when the theme came from the argument or the fallback; a later start without a
    // theme argument reads this value.
    productStore->SetString(ILookAndFeelManager::theme, chosenTheme);
    productStore->SetString(ILookAndFeelManager::locale, manager->GetCurrentLocale());

    // fromLatin1 turns each byte into one character, so the style sheet has to stay within
    // Latin-1.
    setStyleSheet(QString::fromLatin1(manager->GetStyleSheet().c_str()));
    // A short-lived widget that is never shown: ensurePolished makes Qt apply the style sheet to
    // it at once, so it has to come after setStyleSheet.
    Util::StyledPalette palette;
    palette.ensurePolished();
}

void ConfigurableApplication::configureParsers()
{
    const auto lookAndFeel = GetLookAndFeel();
    m_actionParser = new ActionParser(this);
    m_actionParser->addHandler(new PlatformActionHandler());

    auto* lookAndFeelHandler = new LookAndFeelActionHandler(lookAndFeel);
    // Keeps the customization and the saved locale in step with a change made while running, as
    // applyLookAndFeel does at start. The direct connection runs this before the emit returns, so
    // code after the emit sees the new locale in both places.
    connect(
        lookAndFeelHandler, &LookAndFeelActionHandler::localeChanged, lookAndFeelHandler,
        [this](const std::string& locale) {
            GetCustomizationManager()->SetCurrentLocale(locale);
            GetProductSettingsManager()->SetString(ILookAndFeelManager::locale, locale);
        },
        Qt::DirectConnection);
    m_actionParser->addHandler(lookAndFeelHandler);

    m_actionParser->addHandler(new HotkeyActionHandler(this));

    // The links manager turns a key text into its address.
    m_actionParser->addHandler(new LinksActionHandler(GetLinksManager()));
}

void ConfigurableApplication::configureRuntime() {}

}  // namespace App
}  // namespace Zelbor
