/*
 * Edits the program's preferences on a working copy and stores the changed ones once the dialog is
 * accepted. The constructor loads each setting into an initial and a current field, fills the
 * controls, then connects them so that edits land in the current fields. OK first runs the check
 * of the temporary folder; if that passes, the accepted signal leads to OnAccepted, which compares
 * each pair, writes the differences and emits the matching signals. Settings are split between a
 * product and an application store, and a setting must be read from and written to the same one.
 */
#include <TirvaneUI/UI/Dialogs/PreferencesDialog.h>

#include "ui_PreferencesDialog.h"

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <AppFrame/Translations/LocalizationManager.h>

#include <QtBridge/Dialogs/StandardDialogs.h>
#include <QtBridge/Strings/StringHelpers.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QUuid>

#include <map>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace PreferencesDetail {

// Only marked for translation here; SetupLink translates it with tr, under this same context.
const char* const LEARN_MORE = QT_TRANSLATE_NOOP("Zelbor::Tirvane::PreferencesDialog", "Learn more...");
// Used both to write and to parse the extended logging stamp. If the two sides differ, a stored
// stamp no longer parses and logging counts as off.
const QString DATE_TIME_FORMAT = QStringLiteral("yyyyMMddhhmmss");
const int PRIVACY_POLICY_URL_KEY = 51;
// Extended logging ends this long after it was switched on.
const qint64 EXTENDED_LOG_SECONDS = 4 * 3600;
// A stamp this far ahead of the clock still counts (the clock moved back, as at the end of summer time).
const qint64 EXTENDED_LOG_AHEAD_SECONDS = 3600;
const char* const STYLE_TYPE = "type";
// Room between the tab pane's frame and the controls of a page, and under OK and Cancel, in pixels.
const int PAGE_PADDING = 10;
const int BUTTONS_BOTTOM_ROOM = 12;

// Set on the interface thread, like every use of the dialog.
PreferencesDialog::AccountWidgetFactory g_accountWidgetFactory;

std::shared_ptr<App::ISettingsManager> ProductStore()
{
    return GetApplication().GetProductSettingsManager();
}

std::shared_ptr<App::ISettingsManager> ApplicationStore()
{
    return GetApplication().GetSettingsManager();
}

}  // namespace PreferencesDetail

// Holds each preference twice: the initial value as loaded and the current value as edited.
// OnAccepted stores a preference only where the two differ, so a new one needs both fields, a
// load, a copy and a comparison there.
struct PreferencesDialog::PreferencesDialogSettings
{
    PreferencesDialogSettings();

    std::string initialLocale;
    std::string currentLocale;
    bool initialAutoUpdate = false;
    bool currentAutoUpdate = false;
    bool initialBackgroundDownload = false;
    bool currentBackgroundDownload = false;
    bool initialStatistics = false;
    bool currentStatistics = false;
    bool initialExtendedLog = false;
    bool currentExtendedLog = false;
    bool initialLastSession = false;
    bool currentLastSession = false;
    std::string initialTempDir;
    std::string currentTempDir;
};

PreferencesDialog::PreferencesDialogSettings::PreferencesDialogSettings()
{
    using namespace PreferencesDetail;
    const std::shared_ptr<App::ISettingsManager> product = ProductStore();
    const std::shared_ptr<App::ISettingsManager> application = ApplicationStore();
    initialLocale = product->GetString(App::ILookAndFeelManager::locale, std::string());
    initialAutoUpdate =
        product->GetBool(App::ISettingsManager::KEY_AUTOUPDATE, App::ISettingsManager::DEFAULT_AUTOUPDATE);
    initialBackgroundDownload = application->GetBool(RudidUtil::Settings::KEY_DOWNLOAD_BACKGROUND_UPDATE,
                                                     RudidUtil::Settings::DEFAULT_DOWNLOAD_BACKGROUND_UPDATE);
    initialStatistics =
        product->GetBool(App::ISettingsManager::KEY_STATISTICS, App::ISettingsManager::DEFAULT_STATISTICS);
    // Not a stored flag: it is worked out from the time stamp, so a stamp that has run out loads
    // as off.
    initialExtendedLog = IsExtendedLog();
    initialLastSession = product->GetBool(RudidUtil::Settings::SHOW_LAST_SESSION, true);
    initialTempDir = GetTempDirPath(false);

    // Both halves start equal, so a control nobody touches is never taken for a change.
    currentLocale = initialLocale;
    currentAutoUpdate = initialAutoUpdate;
    currentBackgroundDownload = initialBackgroundDownload;
    currentStatistics = initialStatistics;
    currentExtendedLog = initialExtendedLog;
    currentLastSession = initialLastSession;
    currentTempDir = initialTempDir;
}

// The constructor reads the factory once, so it has to be set before a dialog is created; a later
// call does not affect a dialog that already exists.
void PreferencesDialog::SetAccountWidgetFactory(AccountWidgetFactory factory)
{
    PreferencesDetail::g_accountWidgetFactory = std::move(factory);
}

// The order matters: the controls get their loaded values before ConnectControls, so that filling
// them does not pass for an edit. The temporary folder is the one exception and is set afterwards.
PreferencesDialog::PreferencesDialog(QMenu* languageMenu, PreferencesPage page, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QDialog(parent, flags),
      m_ui(std::make_unique<Ui_PreferencesDialog>()),
      m_settings(std::make_unique<PreferencesDialogSettings>()),
      m_languageMenu(languageMenu)
{
    m_ui->setupUi(this);
    // The tab pane of this desktop's style draws its frame right round the page: the controls keep room
    // from it, and OK and Cancel from the window's bottom edge.
    for (int index = 0; index < m_ui->tabWidget->count(); ++index) {
        // The top margin stays as the form has it and the other three are replaced: left 9, top 5,
        // right 9, bottom 9 becomes 10, 5, 10, 10.
        if (QLayout* pageLayout = m_ui->tabWidget->widget(index)->layout()) {
            const QMargins margins = pageLayout->contentsMargins();
            pageLayout->setContentsMargins(PreferencesDetail::PAGE_PADDING, margins.top(),
                                           PreferencesDetail::PAGE_PADDING, PreferencesDetail::PAGE_PADDING);
        }
    }
    {
        const QMargins margins = layout()->contentsMargins();
        layout()->setContentsMargins(margins.left(), margins.top(), margins.right(),
                                     PreferencesDetail::BUTTONS_BOTTOM_ROOM);
    }

    Util::ApplyWidgetStyle(m_ui->buttonBox->button(QDialogButtonBox::Ok), QStringLiteral("OK"),
                           PreferencesDetail::STYLE_TYPE);
    Util::ApplyWidgetStyle(m_ui->buttonBox->button(QDialogButtonBox::Cancel), QStringLiteral("Cancel"),
                           PreferencesDetail::STYLE_TYPE);
    m_ui->buttonBox->layout()->setSpacing(24);
    Util::RemoveMacFocusBorder(m_ui->tempDirLineEdit);
    if (QAbstractItemView* view = m_ui->comboBoxLanguages->view())
        MakeItemViewDesignable(view);
    // The texts are only marked for translation here; the loop further down passes them through tr
    // and sets them.
    const std::pair<CheckBoxEmu*, const char*> checkBoxes[] = {
        {m_ui->checkBoxAutoUpdate, QT_TR_NOOP("Automatically check for updates")},
        {m_ui->checkBoxAutoDownload, QT_TR_NOOP("Download updates in the background")},
        {m_ui->checkBoxSendStatistics,
         QT_TR_NOOP("Send anonymous data to Zelbor about the work of the program")},
        {m_ui->checkBoxExtendedLog, QT_TR_NOOP("Save extended logs for technical support")},
        {m_ui->checkBoxShowLastSession, QT_TR_NOOP("Save last session")},
    };
    for (const auto& checkBox : checkBoxes)
        checkBox.first->SetAligment(Qt::AlignVCenter);

    // Has to run before ConnectControls: adding the first item to an empty combo box selects it,
    // and a connected handler would overwrite currentLocale with that language before it is looked
    // up.
    FillLanguages();

    m_ui->checkBoxAutoUpdate->setChecked(m_settings->currentAutoUpdate);
    m_ui->checkBoxAutoDownload->setChecked(m_settings->currentBackgroundDownload);
    m_ui->checkBoxSendStatistics->setChecked(m_settings->currentStatistics);
    m_ui->checkBoxExtendedLog->setChecked(m_settings->currentExtendedLog);
    m_ui->checkBoxShowLastSession->setChecked(m_settings->currentLastSession);

    // The account widget is optional: with no factory set, or a factory that returns null, the
    // page simply goes without it.
    if (const AccountWidgetFactory& factory = PreferencesDetail::g_accountWidgetFactory) {
        if (QWidget* account = factory(m_ui->socialTab)) {
            account->setObjectName(QStringLiteral("facebookAuth"));
            m_ui->verticalLayout->insertWidget(0, account);
        }
    }

    for (const auto& checkBox : checkBoxes)
        checkBox.first->setText(tr(checkBox.second));
    // Downloading in the background depends on the automatic check, so its box starts disabled
    // when the check is off. ConnectControls keeps the two in step from then on.
    m_ui->checkBoxAutoDownload->setEnabled(m_ui->checkBoxAutoUpdate->isChecked());

    ConnectControls();
    // Set after ConnectControls on purpose: textChanged then runs SetTempDirPath, which also fills
    // the tooltip. The current value it writes is the same path, so this does not count as a
    // change.
    m_ui->tempDirLineEdit->setText(QString::fromStdString(m_settings->currentTempDir));

    // OK leads to the check and not straight to accept. OnAccepted hangs on the dialog's own
    // accepted signal, so a failed check stores nothing.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PreferencesDialog::AcceptIfSettingsValid);
    connect(this, &QDialog::accepted, this, &PreferencesDialog::OnAccepted);

    if (const std::shared_ptr<App::ICustomizationManager> customization =
            GetApplication().GetCustomizationManager()) {
        customization->UpdateControls(this);
        if (customization->IsUpdatesDisabled())
            m_ui->checkBoxAutoUpdate->hide();
    }

    SelectPage(page);
    SetupLink();
}

PreferencesDialog::~PreferencesDialog() = default;

// Looks the application up with FindApplication and checks for null, so a call made without an
// application or a product store answers false.
bool PreferencesDialog::IsExtendedLog()
{
    App::Application* application = FindApplication();
    const std::shared_ptr<App::ISettingsManager> product =
        application ? application->GetProductSettingsManager() : nullptr;
    if (!product)
        return false;
    return IsExtendedLogStamp(product->GetString(RudidUtil::Settings::WRITE_EXTENDED_LOG, std::string()),
                              QDateTime::currentDateTime());
}

// Takes the current time as an argument, so the answer depends on the inputs alone. An empty or
// unreadable stamp counts as off.
bool PreferencesDialog::IsExtendedLogStamp(const std::string& stamp, const QDateTime& now)
{
    using namespace PreferencesDetail;
    if (stamp.empty())
        return false;
    const QDateTime moment = QDateTime::fromString(QString::fromStdString(stamp), DATE_TIME_FORMAT);
    if (!moment.isValid())
        return false;
    // Positive when the stamp lies in the past. An age of 14399 seconds is still on and 14400 is
    // off; a stamp 30 minutes ahead gives -1800, which is within the allowed -3600, so it is on.
    const qint64 age = moment.secsTo(now);
    return age >= -EXTENDED_LOG_AHEAD_SECONDS && age < EXTENDED_LOG_SECONDS;
}

// Shows each language by its display name and keeps the locale code as item data. Without a
// localization manager the code itself is shown; without a look-and-feel manager the list stays
// empty.
void PreferencesDialog::FillLanguages()
{
    const std::shared_ptr<App::ILookAndFeelManager> lookAndFeel = GetApplication().GetLookAndFeel();
    if (!lookAndFeel)
        return;
    const std::shared_ptr<Core::IDomainLocalizationManager> localization =
        Core::GetLocalizationManagerForDomain(Core::CoreManager::MESSAGE_DOMAIN);
    for (const std::string& code : lookAndFeel->GetAvailableLocales()) {
        const std::string name = localization ? localization->GetLocaleDisplayName(code) : code;
        m_ui->comboBoxLanguages->addItem(QString::fromStdString(name), QString::fromStdString(code));
    }
    // A locale that is not in the list gives index -1: nothing is selected, and currentLocale
    // keeps the stored value until the user picks a language.
    m_ui->comboBoxLanguages->setCurrentIndex(
        m_ui->comboBoxLanguages->findData(QString::fromStdString(m_settings->currentLocale), Qt::UserRole,
                                          Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Each handler changes only the working copy and the controls; the stores are left to OnAccepted.
void PreferencesDialog::ConnectControls()
{
    connect(m_ui->comboBoxLanguages, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                m_settings->currentLocale =
                    Util::QStringToUtf8(m_ui->comboBoxLanguages->itemData(index).toString());
            });
    // Turning the check off disables the download box but leaves its value alone, so turning it on
    // again brings the earlier choice back.
    connect(m_ui->checkBoxAutoUpdate, &CheckBoxEmu::toggled, this, [this](bool on) {
        m_settings->currentAutoUpdate = on;
        m_ui->checkBoxAutoDownload->setEnabled(on);
    });
    connect(m_ui->checkBoxAutoDownload, &CheckBoxEmu::toggled, this,
            [this](bool on) { m_settings->currentBackgroundDownload = on; });
    connect(m_ui->checkBoxSendStatistics, &CheckBoxEmu::toggled, this,
            [this](bool on) { m_settings->currentStatistics = on; });
    connect(m_ui->checkBoxExtendedLog, &CheckBoxEmu::toggled, this,
            [this](bool on) { m_settings->currentExtendedLog = on; });
    connect(m_ui->checkBoxShowLastSession, &CheckBoxEmu::toggled, this,
            [this](bool on) { m_settings->currentLastSession = on; });
    connect(m_ui->tempDirBrowseButton, &QPushButton::clicked, this, &PreferencesDialog::BrowseTempDir);
    // Reset and Browse only change the text of the field. The textChanged connection below passes
    // every change on to SetTempDirPath, so typed and chosen paths take the same way.
    connect(m_ui->tempDirResetButton, &QPushButton::clicked, this,
            [this] { m_ui->tempDirLineEdit->setText(GetApplication().GetApplicationTemporaryFilesDir()); });
    connect(m_ui->tempDirLineEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { SetTempDirPath(Util::QStringToUtf8(text)); });
}

// Opens the requested page, or the general one if that page is not on offer.
void PreferencesDialog::SelectPage(PreferencesPage page)
{
    std::map<PreferencesPage, QWidget*> pages = {{GeneralPage, m_ui->generalTab},
                                                 {FilesPage, m_ui->filesTab}};
    // removeTab takes the page out of the tab widget without deleting it. The page is also left
    // out of the map, so a request for SocialPage falls back to the general page.
    if (StyleProvider::Option(StyleProvider::SharingIsEnabled).toBool())
        pages[SocialPage] = m_ui->socialTab;
    else
        m_ui->tabWidget->removeTab(m_ui->tabWidget->indexOf(m_ui->socialTab));

    // With a single tab left, the spacer gives up its room. A layout does not notice changeSize on
    // an item it already holds, hence the invalidate.
    if (m_ui->tabWidget->count() <= 1) {
        m_ui->topSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_ui->verticalLayout_2->invalidate();
    }

    const auto found = pages.find(page);
    m_ui->tabWidget->setCurrentWidget(found != pages.end() ? found->second : m_ui->generalTab);
}

void PreferencesDialog::SetupLink()
{
    // The address is escaped because it stands inside a quoted attribute, where a quote or an
    // ampersand could break the link.
    const QString address = GetApplication().GetUrl(PreferencesDetail::PRIVACY_POLICY_URL_KEY);
    m_ui->learnMore->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(address.toHtmlEscaped(), tr(PreferencesDetail::LEARN_MORE)));
}

// Takes the path as it is typed, finished or not; whether it can be used is checked only on OK.
void PreferencesDialog::SetTempDirPath(const std::string& path)
{
    m_ui->tempDirLineEdit->setToolTip(QString::fromStdString(path));
    m_settings->currentTempDir = path;
}

void PreferencesDialog::BrowseTempDir()
{
    const QString folder = Gui::StandardDialogs::getExistingDirectory(
        this, tr("Choose destination directory"), m_ui->tempDirLineEdit->text(), QFileDialog::ShowDirsOnly);
    // An empty result means the user cancelled the choice, and the field keeps its path.
    if (!folder.isEmpty())
        m_ui->tempDirLineEdit->setText(AddLastSeparator(folder));
}

// Tests the folder by using it: the path must be absolute, it is created if missing, and a probe
// folder must be creatable and readable inside it. The probe is removed again.
bool PreferencesDialog::IsTempDirValid() const
{
    const QDir folder(AddLastSeparator(QString::fromStdString(m_settings->currentTempDir)));
    if (folder.isRelative())
        return false;
    // The folder stays created whatever the probe finds.
    if (!QDir().mkpath(folder.absolutePath()))
        return false;
    // The name has to be new each time: mkpath also succeeds for a folder that already exists, so
    // a leftover with a fixed name would pass without proving that anything can be created.
    const QString probe = folder.absoluteFilePath(QUuid::createUuid().toString(QUuid::WithBraces));
    const bool made = QDir().mkpath(probe);
    const bool readable = made && QFileInfo(probe).isReadable();
    if (made)
        QDir().rmdir(probe);
    return made && readable;
}

// Opens the files page first, because the tooltip is placed at the path field there and the user
// may have pressed OK on another page.
void PreferencesDialog::ShowInvalidTempDir()
{
    m_ui->tabWidget->setCurrentWidget(m_ui->filesTab);
    QToolTip::showText(m_ui->filesTab->mapToGlobal(m_ui->tempDirLineEdit->pos()),
                       tr("Invalid temp directory path"), this);
}

// On a failed check the dialog stays open with the edits intact, so the path can be corrected.
void PreferencesDialog::AcceptIfSettingsValid()
{
    if (IsTempDirValid())
        accept();
    else
        ShowInvalidTempDir();
}

// Stores the locale, then hands it to the look-and-feel manager and the customization manager
// where they exist, and last brings the language menu in line.
void PreferencesDialog::ApplyLocale(const std::string& locale)
{
    PreferencesDetail::ProductStore()->SetString(App::ILookAndFeelManager::locale, locale);
    if (const std::shared_ptr<App::ILookAndFeelManager> lookAndFeel = GetApplication().GetLookAndFeel())
        lookAndFeel->ApplyLocale(locale);
    if (const std::shared_ptr<App::ICustomizationManager> customization =
            GetApplication().GetCustomizationManager())
        customization->SetCurrentLocale(locale);
    if (!m_languageMenu)
        return;
    // The menu's actions carry their locale code as data. The search ends at the first match; if
    // none matches, the menu is left as it is.
    for (QAction* action : m_languageMenu->actions()) {
        if (Util::QStringToUtf8(action->data().toString()) != locale)
            continue;
        if (!action->isChecked())
            action->setChecked(true);
        break;
    }
}

// Reached through the accepted signal. It touches only the settings that differ from their initial
// values, so an OK without edits writes nothing and emits none of the change signals.
void PreferencesDialog::OnAccepted()
{
    using namespace PreferencesDetail;
    PreferencesDialogSettings& settings = *m_settings;
    const std::shared_ptr<App::ISettingsManager> product = ProductStore();
    const std::shared_ptr<App::ISettingsManager> application = ApplicationStore();

    if (settings.currentLocale != settings.initialLocale)
        ApplyLocale(settings.currentLocale);
    if (settings.currentAutoUpdate != settings.initialAutoUpdate)
        product->SetBool(App::ISettingsManager::KEY_AUTOUPDATE, settings.currentAutoUpdate);
    if (settings.currentBackgroundDownload != settings.initialBackgroundDownload)
        application->SetBool(RudidUtil::Settings::KEY_DOWNLOAD_BACKGROUND_UPDATE,
                             settings.currentBackgroundDownload);
    // The value is stored before the signal goes out, so a receiver that reads the store finds the
    // new one.
    if (settings.currentStatistics != settings.initialStatistics) {
        product->SetBool(App::ISettingsManager::KEY_STATISTICS, settings.currentStatistics);
        emit sendStatisticsChanged(settings.currentStatistics);
    }
    // Switching on writes the present moment, switching off writes an empty stamp, which
    // IsExtendedLogStamp reads as off. If the box was already on and stays on, the old stamp
    // remains, so pressing OK does not extend the four hours.
    if (settings.currentExtendedLog != settings.initialExtendedLog) {
        const std::string stamp =
            settings.currentExtendedLog
                ? Util::QStringToUtf8(QDateTime::currentDateTime().toString(DATE_TIME_FORMAT))
                : std::string();
        product->SetString(RudidUtil::Settings::WRITE_EXTENDED_LOG, stamp);
        emit writeExtendedLogChanged();
    }
    if (settings.currentLastSession != settings.initialLastSession)
        product->SetBool(RudidUtil::Settings::SHOW_LAST_SESSION, settings.currentLastSession);
    // The texts are compared as they stand, so a path that differs only by a final separator
    // counts as changed.
    if (settings.currentTempDir != settings.initialTempDir) {
        application->SetString(
            RudidUtil::Settings::TEMP_DIR_PATH,
            Util::QStringToUtf8(AddLastSeparator(QString::fromStdString(settings.currentTempDir))));
        // The old path is built from the initial value, since the store has already been
        // overwritten; the new one is asked for after SetString, so keep this order.
        emit tempDirPathChanged(
            AddTempDirPathProductIdSuffix(QString::fromStdString(settings.initialTempDir)),
            QString::fromStdString(GetTempDirPath(true)));
    }
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A tab page not shown yet counts its controls as hidden, so the size would follow the open page
    // alone (a narrow, tall window on the files tab): show each page once and lay it out before measuring.
    QWidget* const openPage = m_ui->tabWidget->currentWidget();
    for (int index = 0; index < m_ui->tabWidget->count(); ++index) {
        m_ui->tabWidget->setCurrentIndex(index);
        if (QLayout* pageLayout = m_ui->tabWidget->widget(index)->layout())
            pageLayout->activate();
    }
    // The walk above leaves the last tab open, so the page chosen by SelectPage has to be put
    // back.
    m_ui->tabWidget->setCurrentWidget(openPage);
    ensurePolished();
    adjustSize();
    // Locks the measured size, so the window cannot be resized by the user.
    setFixedSize(size());
}

void PreferencesDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace Tirvane
}  // namespace Zelbor
