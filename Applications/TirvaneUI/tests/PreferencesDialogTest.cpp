/*
 * Drives the preferences dialog through its child widgets and checks what OK writes to the
 * settings stores, which signals it sends and how the dialog is laid out. The fixture replaces the
 * application's settings, customization and look-and-feel managers with its own and puts the
 * former ones back afterwards. A test seeds the stores, makes a dialog, changes controls, presses
 * OK and compares the stores, the write counts and the signal spies. Seeding has to come before
 * MakeDialog, because the controls take their first state from the stores. MakeDialog also
 * replaces the spies, so signal counts belong to the latest dialog, while write counts run on
 * through the test.
 */
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/PreferencesDialog.h>

#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <FormatInfo/Settings/SettingsKeys.h>
#include <QtBridge/Dialogs/StandardDialogs.h>
#include <Testing/MemoryPreferences.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::MemoryPreferences;

// The ampersand matters: the address reaches the dialog through the edition file and has to appear
// HTML-escaped in the link.
const char* const PRIVACY_ADDRESS = "https://privacy.example/policy?a=1&b=2";

// The interface languages on offer; remembers the locales it was asked to apply.
class PrefsLookAndFeel : public App::ILookAndFeelManager
{
public:
    std::list<std::string> GetThemeNames() const override { return {}; }
    void ApplyTheme(const std::string&) override {}
    std::string GetCurrentTheme() const override { return std::string(); }
    // The order counts, since tests pick languages by their index in the combo box: 0 is English,
    // 1 German and 2 French.
    std::list<std::string> GetAvailableLocales() const override { return {"en_US", "de_DE", "fr_FR"}; }
    void ApplyLocale(const std::string& locale) override { applied.push_back(locale); }
    // The locale applied last, or English as long as none has been applied.
    std::string GetCurrentLocale() const override { return applied.empty() ? "en_US" : applied.back(); }
    void SetThemeDescription(const ThemeDescription&) override {}
    ThemeDescription GetThemeDescription() const override { return {}; }
    std::string GetStyleSheet() const override { return std::string(); }
    void AddObserver(App::ILookAndFeelObserver*) override {}
    void RemoveObserver(App::ILookAndFeelObserver*) override {}

    std::vector<std::string> applied;
};

// Every test runs on its own product and application stores in memory, an edition "Zelbor glimmora 3"
// and the languages above; the application's own managers come back afterwards.
class PreferencesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        App::Application& application = GetApplication();
        m_previousSettings = application.GetSettingsManager();
        // Null is remembered when both getters return the same store. TearDown then hands back
        // null instead of setting the application's store as a separate product store.
        m_previousProduct = application.GetProductSettingsManager() == m_previousSettings
                                ? nullptr
                                : application.GetProductSettingsManager();
        m_previousCustomization = application.GetCustomizationManager();
        m_previousLookAndFeel = application.GetLookAndFeel();
        application.SetSettingsManager(m_application);
        application.SetProductSettingsManager(m_product);
        application.SetLookAndFeel(m_lookAndFeel);
        UseEdition(false);
    }

    void TearDown() override
    {
        // The tip is global to the process, and the test of unusable folders makes the dialog show
        // one.
        QToolTip::hideText();
        // The factory and the dialog hook are static and capture locals of the test body by
        // reference. Those locals are gone by now, so both must be cleared before anything can
        // call them again.
        PreferencesDialog::SetAccountWidgetFactory(nullptr);
        Gui::StandardDialogs::SetHook(nullptr);
        App::Application& application = GetApplication();
        application.SetSettingsManager(m_previousSettings);
        application.SetProductSettingsManager(m_previousProduct);
        application.SetCustomizationManager(m_previousCustomization, false);
        application.SetLookAndFeel(m_previousLookAndFeel);
    }

    // Writes the edition file and installs a customization manager read from it. A test may call
    // it again to switch editions: the file is truncated and a new manager replaces the old one.
    void UseEdition(bool updatesDisabled)
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Organization, product id and the leading number of the version make up the folder name
        // that WithProductFolder expects. The name marked de_DE lets the language test see that
        // the product name follows the locale.
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetProductName=Glimmora\nGetProductName[de_DE]=Glimmora DE\n");
        file.write(updatesDisabled ? "IsUpdatesDisabled=true\n" : "IsUpdatesDisabled=false\n");
        file.write(QByteArray("[Links]\nPRIVACY_POLICY_URL=") + PRIVACY_ADDRESS + "\n");
        file.close();
        GetApplication().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }

    // Returns a dialog with fresh spies on its three signals. The spies are attached after
    // construction, so anything sent by the constructor is not counted. The caller owns the
    // dialog, whereas the spies stay in the fixture and keep their counts after the dialog is
    // gone.
    std::unique_ptr<PreferencesDialog> MakeDialog(PreferencesPage page = GeneralPage, QMenu* menu = nullptr)
    {
        auto dialog = std::make_unique<PreferencesDialog>(menu, page);
        m_statistics = std::make_unique<QSignalSpy>(dialog.get(), &PreferencesDialog::sendStatisticsChanged);
        m_extendedLog =
            std::make_unique<QSignalSpy>(dialog.get(), &PreferencesDialog::writeExtendedLogChanged);
        m_tempDir = std::make_unique<QSignalSpy>(dialog.get(), &PreferencesDialog::tempDirPathChanged);
        return dialog;
    }

    // The lookup goes by object name, here and in the helpers below, so renaming a control in the
    // dialog means renaming it in these tests.
    static CheckBoxEmu* Box(PreferencesDialog& dialog, const char* name)
    {
        return dialog.findChild<CheckBoxEmu*>(QString::fromLatin1(name));
    }
    static QLineEdit* TempDirEdit(PreferencesDialog& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("tempDirLineEdit"));
    }
    static QTabWidget* Tabs(PreferencesDialog& dialog)
    {
        return dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    }
    // Clicks the real button, so the test takes the same path as a user, and the dialog has dealt
    // with the click when this returns.
    static void PressOk(PreferencesDialog& dialog)
    {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    }

    // Adds up both stores since the start of the test. Values that a test puts straight into the
    // maps are not counted, so seeding does not disturb the checks.
    int Writes() const { return m_product->writes + m_application->writes; }
    int Signals() const { return m_statistics->count() + m_extendedLog->count() + m_tempDir->count(); }

    // The stored form of a moment: 14 digits of local time in whole seconds. Noon on 10 March 2026
    // gives "20260310120000".
    static std::string Stamp(const QDateTime& moment)
    {
        return moment.toString(QStringLiteral("yyyyMMddhhmmss")).toStdString();
    }
    static QString DefaultTempDir() { return GetApplication().GetApplicationTemporaryFilesDir(); }
    // The working folder the dialog is expected to make inside a chosen folder: "/x" gives
    // "/x/Zelbor_glimmora_3/". The 3 is the leading number of version 3.1.4 in the edition file.
    static QString WithProductFolder(const QString& folder)
    {
        return AddLastSeparator(folder) + QStringLiteral("Zelbor_glimmora_3/");
    }

    QTemporaryDir m_folder;
    // Created anew for each test, because gtest constructs the fixture once per test; nothing
    // stored by one test is seen by another.
    std::shared_ptr<MemoryPreferences> m_product = std::make_shared<MemoryPreferences>();
    std::shared_ptr<MemoryPreferences> m_application = std::make_shared<MemoryPreferences>();
    std::shared_ptr<PrefsLookAndFeel> m_lookAndFeel = std::make_shared<PrefsLookAndFeel>();
    std::unique_ptr<QSignalSpy> m_statistics;
    std::unique_ptr<QSignalSpy> m_extendedLog;
    std::unique_ptr<QSignalSpy> m_tempDir;

private:
    std::shared_ptr<App::ISettingsManager> m_previousSettings;
    std::shared_ptr<App::ISettingsManager> m_previousProduct;
    std::shared_ptr<App::ICustomizationManager> m_previousCustomization;
    std::shared_ptr<App::ILookAndFeelManager> m_previousLookAndFeel;
};

TEST_F(PreferencesDialogTest, OkWithoutChangeOrWithAChangeUndoneWritesAndEmitsNothing)
{
    // A stamp one minute old counts as switched on, so the undone toggle of this box goes from on
    // to off and back.
    m_product->strings[RudidUtil::Settings::WRITE_EXTENDED_LOG] =
        Stamp(QDateTime::currentDateTime().addSecs(-60));
    m_product->strings[App::ILookAndFeelManager::locale] = "en_US";
    const QString folder = m_folder.filePath(QStringLiteral("work"));
    // Stored without a trailing separator, although the dialog writes one itself. OK must not take
    // that difference for a change by the user.
    m_application->strings[RudidUtil::Settings::TEMP_DIR_PATH] = folder.toStdString();

    struct Case
    {
        const char* name;
        std::function<void(PreferencesDialog&)> change;
    };
    // Flips whatever state the box has and flips it back, so the same helper serves boxes that
    // start ticked and boxes that start clear.
    const auto toggleTwice = [](const char* box) {
        return [box](PreferencesDialog& dialog) {
            CheckBoxEmu* checkBox = Box(dialog, box);
            checkBox->setChecked(!checkBox->isChecked());
            checkBox->setChecked(!checkBox->isChecked());
        };
    };
    const std::vector<Case> cases = {
        {"nothing", [](PreferencesDialog&) {}},
        {"auto update", toggleTwice("checkBoxAutoUpdate")},
        {"background download", toggleTwice("checkBoxAutoDownload")},
        {"statistics", toggleTwice("checkBoxSendStatistics")},
        {"extended log", toggleTwice("checkBoxExtendedLog")},
        {"last session", toggleTwice("checkBoxShowLastSession")},
        {"language",
         [](PreferencesDialog& dialog) {
             QComboBox* languages = dialog.findChild<QComboBox*>(QStringLiteral("comboBoxLanguages"));
             // Picks French and then English again, the language stored above.
             languages->setCurrentIndex(2);
             languages->setCurrentIndex(0);
         }},
        {"temp folder",
         [folder](PreferencesDialog& dialog) {
             TempDirEdit(dialog)->setText(QStringLiteral("/elsewhere"));
             TempDirEdit(dialog)->setText(folder);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
        test.change(*dialog);
        PressOk(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // The write counts are never reset, so zero here also covers the cases that ran before.
        EXPECT_EQ(Writes(), 0);
        EXPECT_EQ(Signals(), 0);
        EXPECT_TRUE(m_lookAndFeel->applied.empty());
    }
}

TEST_F(PreferencesDialogTest, ExtendedLogStampCountsFromAnHourAheadToJustUnderFourHoursOld)
{
    // A fixed moment is passed in, so the ages below are exact to the second and do not depend on
    // the clock.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0, 0));
    struct Case
    {
        std::string stamp;
        bool on;
    };
    // Text that is empty, has a thirteenth month or is too short to be a full stamp counts as off.
    // At 4 * 3600 - 1 = 14399 seconds old a stamp is still on, and at 14400 it is off. Ahead of
    // the clock, 3600 seconds still count and 3601 do not, which tolerates a clock that was set
    // back a little.
    const std::vector<Case> cases = {
        {"", false},
        {"not a date", false},
        {"20261310120000", false},
        {"2026031012", false},
        {Stamp(now), true},
        {Stamp(now.addSecs(-(3 * 3600 + 59 * 60))), true},
        {Stamp(now.addSecs(-(4 * 3600 - 1))), true},
        {Stamp(now.addSecs(-4 * 3600)), false},
        {Stamp(now.addDays(-30)), false},
        {Stamp(now.addSecs(1800)), true},
        {Stamp(now.addSecs(3600)), true},
        {Stamp(now.addSecs(3601)), false},
        {Stamp(now.addYears(5)), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stamp);
        EXPECT_EQ(PreferencesDialog::IsExtendedLogStamp(test.stamp, now), test.on);
    }

    // The stored stamp against the clock.
    const QDateTime current = QDateTime::currentDateTime();
    // These are measured against the running clock, so the younger stamp stays a full minute
    // inside the limit and slow execution does not push it over. The stamp of exactly four hours
    // can only grow older, so it needs no such room.
    const std::vector<Case> stored = {
        {Stamp(current.addSecs(-(3 * 3600 + 59 * 60))), true},
        {Stamp(current.addSecs(-4 * 3600)), false},
        {"yesterday", false},
        {"", false},
    };
    for (const Case& test : stored) {
        SCOPED_TRACE(test.stamp);
        m_product->strings[RudidUtil::Settings::WRITE_EXTENDED_LOG] = test.stamp;
        EXPECT_EQ(PreferencesDialog::IsExtendedLog(), test.on);
        EXPECT_EQ(Box(*MakeDialog(), "checkBoxExtendedLog")->isChecked(), test.on);
    }
}

TEST_F(PreferencesDialogTest, SwitchingExtendedLogOnStoresNowAndLeavingItOnKeepsTheFirstStamp)
{
    const std::string& key = RudidUtil::Settings::WRITE_EXTENDED_LOG;
    {
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
        // The stamp drops fractions of a second, so it may lie just before the real moment: OK
        // pressed at 12:00:05.700 stores 12:00:05. Moving the lower bound back by one second
        // allows for that.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        Box(*dialog, "checkBoxExtendedLog")->setChecked(true);
        PressOk(*dialog);
        const QDateTime after = QDateTime::currentDateTime();
        const QString stamp = QString::fromStdString(m_product->strings[key]);
        EXPECT_EQ(stamp.size(), 14);
        const QDateTime stored = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddhhmmss"));
        EXPECT_TRUE(stored >= before && stored <= after) << stamp.toStdString();
        EXPECT_EQ(m_extendedLog->count(), 1);
        EXPECT_TRUE(PreferencesDialog::IsExtendedLog());
    }
    {
        // Three hours old is still on, so the box opens ticked. OK must leave this stamp alone,
        // because a new one would start the four hours again each time the dialog is confirmed.
        const std::string first = Stamp(QDateTime::currentDateTime().addSecs(-3 * 3600));
        m_product->strings[key] = first;
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
        EXPECT_TRUE(Box(*dialog, "checkBoxExtendedLog")->isChecked());
        PressOk(*dialog);
        EXPECT_EQ(m_product->strings[key], first);
        EXPECT_EQ(m_extendedLog->count(), 0);
    }
    {
        // Builds on the stamp left by the block above, which is why the box starts ticked and
        // clearing it is a change.
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
        Box(*dialog, "checkBoxExtendedLog")->setChecked(false);
        PressOk(*dialog);
        // The index operator returns an empty string for an absent key too, so this holds whether
        // the value was emptied or removed.
        EXPECT_EQ(m_product->strings[key], std::string());
        EXPECT_EQ(m_extendedLog->count(), 1);
        EXPECT_FALSE(PreferencesDialog::IsExtendedLog());
    }
}

TEST_F(PreferencesDialogTest, UpdateBoxesAndStatisticsWriteOnlyWhatChanged)
{
    {
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
        CheckBoxEmu* autoUpdate = Box(*dialog, "checkBoxAutoUpdate");
        CheckBoxEmu* download = Box(*dialog, "checkBoxAutoDownload");
        // Nothing is stored yet, so the ticks seen here are the defaults.
        EXPECT_TRUE(autoUpdate->isChecked());
        EXPECT_TRUE(download->isEnabled());
        autoUpdate->setChecked(false);
        // Switching updates off disables the download box but keeps its tick, so the user's choice
        // is still there if updates are switched on again.
        EXPECT_FALSE(download->isEnabled());
        EXPECT_TRUE(download->isChecked());
        Box(*dialog, "checkBoxSendStatistics")->setChecked(false);
        PressOk(*dialog);
        // The at call throws for an absent key, so this line also proves that the value was
        // written.
        EXPECT_FALSE(m_product->bools.at(App::ISettingsManager::KEY_AUTOUPDATE));
        EXPECT_FALSE(m_product->bools.at(App::ISettingsManager::KEY_STATISTICS));
        EXPECT_EQ(m_application->writes, 0);
        // Fatal, because the next line reads the first recorded signal, which must exist.
        ASSERT_EQ(m_statistics->count(), 1);
        EXPECT_FALSE(m_statistics->at(0).at(0).toBool());
    }
    {
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
        // This dialog reads the value saved by the block above: with updates off, the download box
        // is disabled from the start.
        EXPECT_FALSE(Box(*dialog, "checkBoxAutoDownload")->isEnabled());
        Box(*dialog, "checkBoxShowLastSession")->setChecked(false);
        PressOk(*dialog);
        EXPECT_FALSE(m_product->bools.at(RudidUtil::Settings::SHOW_LAST_SESSION));
        EXPECT_EQ(m_application->writes, 0);
    }

    UseEdition(true);
    std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
    // The dialog is not shown here, and in a window that is not shown isVisible is false for every
    // child. isHidden tells whether the box itself was hidden.
    EXPECT_TRUE(Box(*dialog, "checkBoxAutoUpdate")->isHidden());
    EXPECT_FALSE(Box(*dialog, "checkBoxAutoDownload")->isHidden());
    EXPECT_FALSE(Box(*dialog, "checkBoxSendStatistics")->isHidden());
}

TEST_F(PreferencesDialogTest, UnusableTempFolderKeepsTheDialogOpenOnTheFilesTab)
{
    // A plain file where a folder is needed: no folder can be made beneath it.
    QFile blocker(m_folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that can be made, but whose probe folder inside has a path too long for the system.
    QString deep = m_folder.path();
    // Each part is 200 characters long, below the 255 that common file systems allow for one name,
    // so it is the total length that becomes the obstacle.
    while (deep.size() < 4000)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    // Fills the path up towards Linux's limit of 4096 bytes: from 4010 characters, a slash and
    // 4080 - 4010 - 1 = 69 letters give 4080. That leaves 16 bytes, one of them for the closing
    // null.
    deep += QLatin1Char('/') + QString(4080 - deep.size() - 1, QLatin1Char('e'));

    struct Case
    {
        const char* name;
        QString folder;
        bool madeByTheCheck;
    };
    // In the last case the folder itself remains afterwards, since it is made before the probe
    // inside it fails.
    const std::vector<Case> cases = {
        {"relative", QStringLiteral("tmp/work"), false},
        {"under a file", m_folder.filePath(QStringLiteral("file/work")), false},
        {"no room for the probe", deep, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
        // Shown first, so that the dialog being visible after OK really means it stayed open.
        dialog->show();
        TempDirEdit(*dialog)->setText(test.folder);
        EXPECT_EQ(TempDirEdit(*dialog)->toolTip(), test.folder);
        PressOk(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // MakeDialog opened the general page, so finding the files tab in front proves that the
        // dialog switched to the field at fault.
        EXPECT_EQ(Tabs(*dialog)->currentWidget()->objectName(), QStringLiteral("filesTab"));
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Invalid temp directory path"));
        EXPECT_EQ(Writes(), 0);
        EXPECT_EQ(Signals(), 0);
        dialog->reject();
        EXPECT_EQ(QFileInfo(test.folder).isDir(), test.madeByTheCheck);
        // Removes the tip, so the text found in the next case cannot be left over from this one.
        QToolTip::hideText();
    }
    // The relative path would be resolved against the current directory. This checks that nothing
    // at all was made there, neither a folder nor a file.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("tmp/work"))));
}

TEST_F(PreferencesDialogTest, TempFolderCheckLeavesWhatTheFolderHeld)
{
    // The check's probe goes again; the user's own folders and files, empty ones too, stay (beside
    // them only the product's working folder is made).
    const QString folder = m_folder.filePath(QStringLiteral("mine"));
    // The empty subfolder is the sensitive part: a clean-up that removes empty folders would take
    // it along with the probe.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/empty")));
    QFile file(folder + QStringLiteral("/note.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    std::unique_ptr<PreferencesDialog> dialog = MakeDialog(FilesPage);
    TempDirEdit(*dialog)->setText(folder);
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Hidden entries are listed too, so a probe left behind under a name beginning with a dot
    // would be noticed.
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    // Sorting is by character code, which puts the capital Z before the lower-case names.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Zelbor_glimmora_3"), QStringLiteral("empty"),
                                    QStringLiteral("note.txt")}));
}

TEST_F(PreferencesDialogTest, NewTempFolderIsStoredWithSeparatorAndAnnouncedWithProductFolders)
{
    const QString custom = m_folder.filePath(QStringLiteral("custom"));
    const QString chosen = m_folder.filePath(QStringLiteral("chosen/new"));
    const QString defaultFolder = DefaultTempDir();
    struct Case
    {
        const char* name;
        std::string stored;  // empty: none
        std::function<void(PreferencesDialog&)> change;
        QString expectedStored;
        QString last;
        QString current;
    };
    // Presses the dialog's own reset button, which puts the default folder into the field.
    const auto reset = [](PreferencesDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("tempDirResetButton"))->click();
    };
    // The last two columns are the folders announced by the signal, before and after the change. A
    // chosen folder is announced with the product's folder inside it, the default folder without
    // one. The second row ends with the very value it began with, and a single announcement is
    // expected there as well.
    const std::vector<Case> cases = {
        {"reset from a chosen folder", AddLastSeparator(custom).toStdString(), reset,
         AddLastSeparator(defaultFolder), WithProductFolder(custom), AddLastSeparator(defaultFolder)},
        {"reset from the default with a separator", AddLastSeparator(defaultFolder).toStdString(), reset,
         AddLastSeparator(defaultFolder), AddLastSeparator(defaultFolder), AddLastSeparator(defaultFolder)},
        {"a new folder from the default", std::string(),
         [chosen](PreferencesDialog& dialog) { TempDirEdit(dialog)->setText(chosen); },
         AddLastSeparator(chosen), defaultFolder, WithProductFolder(chosen)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The previous case has written this key, and the last case needs it absent.
        m_application->strings.erase(RudidUtil::Settings::TEMP_DIR_PATH);
        if (!test.stored.empty())
            m_application->strings[RudidUtil::Settings::TEMP_DIR_PATH] = test.stored;
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog(FilesPage);
        test.change(*dialog);
        PressOk(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(QString::fromStdString(m_application->strings[RudidUtil::Settings::TEMP_DIR_PATH]),
                  test.expectedStored);
        ASSERT_EQ(m_tempDir->count(), 1);
        EXPECT_EQ(m_tempDir->at(0).at(0).toString(), test.last);
        EXPECT_EQ(m_tempDir->at(0).at(1).toString(), test.current);
        // The new working folder must exist once OK has returned, so whoever receives the
        // announcement can use it.
        EXPECT_TRUE(QFileInfo(test.current).isDir());
        // The temporary folder belongs to the application's store; the product's store must stay
        // untouched.
        EXPECT_EQ(m_product->writes, 0);
    }
}

TEST_F(PreferencesDialogTest, BrowseTakesTheChosenFolderWithSeparatorAndCancelKeepsTheOld)
{
    std::vector<QString> answers = {QStringLiteral("/chosen/folder"), QString()};
    QString startFolder;
    // Takes the place of the system's folder picker. It notes the folder the picker was to start
    // in and hands out the answers in turn, an empty list meaning cancel. There are two answers,
    // so the test may click the button twice and no more.
    Gui::StandardDialogs::SetHook([&](const Gui::StandardDialogs::Request& request) {
        startFolder = request.dir;
        const QString answer = answers.front();
        answers.erase(answers.begin());
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
    QPushButton* browse = dialog->findChild<QPushButton*>(QStringLiteral("tempDirBrowseButton"));
    browse->click();
    // Nothing is stored, so the picker starts in the default folder.
    EXPECT_EQ(startFolder, DefaultTempDir());
    EXPECT_EQ(TempDirEdit(*dialog)->text(), QStringLiteral("/chosen/folder/"));
    browse->click();
    // The cancelled picker returned nothing, and the earlier choice must survive that instead of
    // being cleared. OK is never pressed, so it does not matter that the folder does not exist.
    EXPECT_EQ(TempDirEdit(*dialog)->text(), QStringLiteral("/chosen/folder/"));
    EXPECT_EQ(TempDirEdit(*dialog)->toolTip(), QStringLiteral("/chosen/folder/"));
}

TEST_F(PreferencesDialogTest, ChosenLanguageIsWrittenAppliedAndTickedInTheLanguageMenu)
{
    m_product->strings[App::ILookAndFeelManager::locale] = "en_US";
    QMenu menu;
    // An action group is exclusive by default, so ticking the German entry clears the English one.
    QActionGroup group(&menu);
    for (const char* code : {"en_US", "de_DE", "fr_FR"}) {
        QAction* action = menu.addAction(QString::fromLatin1(code));
        // The locale code is kept in the action's data, as it is in the combo box's item data.
        action->setData(QString::fromLatin1(code));
        action->setCheckable(true);
        action->setChecked(std::string(code) == "en_US");
        group.addAction(action);
    }
    // Watches for an entry being activated. Setting a tick from code does not emit this signal, so
    // the dialog can bring the menu into line without the menu choosing the language a second
    // time.
    QSignalSpy triggered(&menu, &QMenu::triggered);

    std::unique_ptr<PreferencesDialog> dialog = MakeDialog(GeneralPage, &menu);
    QComboBox* languages = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxLanguages"));
    ASSERT_EQ(languages->count(), 3);
    EXPECT_EQ(languages->currentIndex(), 0);
    // The entry shows the language's own name, while the code that gets stored is in the item
    // data.
    EXPECT_EQ(languages->itemText(1), QStringLiteral("Deutsch"));
    EXPECT_EQ(languages->itemData(1).toString(), QStringLiteral("de_DE"));
    languages->setCurrentIndex(1);
    PressOk(*dialog);

    EXPECT_EQ(m_product->strings[App::ILookAndFeelManager::locale], "de_DE");
    // Comparing the whole list proves that the locale was applied exactly once.
    EXPECT_EQ(m_lookAndFeel->applied, std::vector<std::string>{"de_DE"});
    // The name comes from the de_DE line of the edition file, so the customization manager has
    // followed the new locale.
    EXPECT_EQ(GetApplication().GetCustomizationManager()->GetProductName(), "Glimmora DE");
    EXPECT_TRUE(menu.actions().at(1)->isChecked());
    EXPECT_FALSE(menu.actions().at(0)->isChecked());
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(Signals(), 0);

    // A stored language that is not offered selects nothing.
    m_product->strings[App::ILookAndFeelManager::locale] = "xx_XX";
    // An index of -1 means that no entry is selected. The dialog is a temporary that lives to the
    // end of this statement, long enough for the combo box to be read.
    EXPECT_EQ(MakeDialog()->findChild<QComboBox*>(QStringLiteral("comboBoxLanguages"))->currentIndex(), -1);
}

TEST_F(PreferencesDialogTest, PagesOpenTheirTabAndSocialFallsBackToGeneralWithoutSharing)
{
    std::vector<QWidget*> parents;
    // Notes the parent given for each account widget. The label belongs to that parent, so the
    // test does not delete it.
    PreferencesDialog::SetAccountWidgetFactory([&parents](QWidget* parent) {
        parents.push_back(parent);
        return new QLabel(QStringLiteral("account"), parent);
    });
    struct Case
    {
        PreferencesPage page;
        const char* tab;
    };
    // Asking for the social page, or for the page number 7, opens the general tab.
    for (const Case& test :
         {Case{GeneralPage, "generalTab"}, Case{SocialPage, "generalTab"}, Case{FilesPage, "filesTab"},
          Case{static_cast<PreferencesPage>(7), "generalTab"}}) {
        SCOPED_TRACE(test.page);
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog(test.page);
        QTabWidget* tabs = Tabs(*dialog);
        EXPECT_EQ(tabs->currentWidget()->objectName(), QString::fromLatin1(test.tab));
        // The social page exists as a child of the dialog but is not among the tabs, which is why
        // its index below is -1.
        EXPECT_EQ(tabs->count(), 2);
        QWidget* socialTab = dialog->findChild<QWidget*>(QStringLiteral("socialTab"));
        ASSERT_NE(socialTab, nullptr);
        EXPECT_EQ(tabs->indexOf(socialTab), -1);
        // The account widget is made all the same, on top of the social tab.
        ASSERT_FALSE(parents.empty());
        EXPECT_EQ(parents.back(), socialTab);
        QWidget* account = socialTab->layout()->itemAt(0)->widget();
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->objectName(), QStringLiteral("facebookAuth"));
        EXPECT_EQ(dialog->layout()->itemAt(0)->sizeHint().height(), 16);
    }
    // One call of the factory for each of the four dialogs.
    EXPECT_EQ(parents.size(), 4u);
}

TEST_F(PreferencesDialogTest, ShownDialogHasOneFixedSizeWhateverTabItOpensOn)
{
    std::unique_ptr<PreferencesDialog> general = MakeDialog(GeneralPage);
    // Both dialogs are shown before they are measured, since the final size is checked on a shown
    // window.
    general->show();
    std::unique_ptr<PreferencesDialog> files = MakeDialog(FilesPage);
    files->show();
    EXPECT_EQ(files->size(), general->size());
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(files->minimumSize(), files->maximumSize());
    EXPECT_EQ(Tabs(*files)->currentWidget()->objectName(), QStringLiteral("filesTab"));
    // The statistics box is measured although the dialog opened on the files tab: the width has to
    // suit controls of a page that is not in front.
    EXPECT_GE(files->width(), Box(*files, "checkBoxSendStatistics")->minimumSizeHint().width());
}

// Each page's controls stand off the tab pane's frame, and OK and Cancel off the window's bottom edge.
TEST_F(PreferencesDialogTest, ControlsKeepRoomFromTheFramesAroundThem)
{
    for (const PreferencesPage page : {GeneralPage, FilesPage}) {
        std::unique_ptr<PreferencesDialog> dialog = MakeDialog(page);
        // The layout gives the controls their final places when the dialog is shown, so the
        // geometry is read after this.
        dialog->show();
        QWidget* pane = Tabs(*dialog)->currentWidget();
        SCOPED_TRACE(pane->objectName().toStdString());
        for (QWidget* control : pane->findChildren<QWidget*>()) {
            // The search also returns nested widgets, whose geometry is relative to their own
            // parent. Only direct children share the pane's coordinates, and hidden ones have no
            // place to check.
            if (!control->isVisible() || control->parentWidget() != pane)
                continue;
            const QRect place = control->geometry();
            EXPECT_GE(place.left(), 6) << control->objectName().toStdString();
            // The right edge of a QRect is its last column inside. In a pane 400 wide the last
            // column is 399, so a control may reach 393, which leaves the 6 columns from 394 to
            // 399 free.
            EXPECT_LE(place.right(), pane->width() - 1 - 6) << control->objectName().toStdString();
        }
        QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        // Counted the same way downwards: in a window 300 high the buttons may reach row 291,
        // leaving the 8 rows from 292 to 299.
        EXPECT_GE(dialog->height() - 1 - buttons->geometry().bottom(), 8);
    }
}

TEST_F(PreferencesDialogTest, LearnMoreLinksToThePrivacyPolicy)
{
    std::unique_ptr<PreferencesDialog> dialog = MakeDialog();
    QLabel* learnMore = dialog->findChild<QLabel*>(QStringLiteral("learnMore"));
    // The expected text escapes the address, so the ampersand must appear as an HTML entity; a
    // link with the raw address would fail here.
    EXPECT_EQ(learnMore->text(), QStringLiteral("<a href=\"%1\">Learn more...</a>")
                                     .arg(QString::fromLatin1(PRIVACY_ADDRESS).toHtmlEscaped()));
    // The label opens the link itself, so the dialog needs no handler for it.
    EXPECT_TRUE(learnMore->openExternalLinks());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Preferences"));
    // The name in this sentence is the organization given in the edition file.
    EXPECT_EQ(Box(*dialog, "checkBoxSendStatistics")->text(),
              QStringLiteral("Send anonymous data to Zelbor about the work of the program"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
