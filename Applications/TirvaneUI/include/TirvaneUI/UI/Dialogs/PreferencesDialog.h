#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/Dialogs/PreferencesPage.h>

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QMenu;
class Ui_PreferencesDialog;

namespace Zelbor {
namespace Tirvane {

// The modal preferences window: interface language, automatic update check and background download,
// anonymous statistics, extended logs, the last session, the working folder for temporary files and,
// on its own tab, the Facebook account. The controls change only the dialog's copy of the settings; OK
// checks the working folder, then writes each setting that differs from the value read at construction
// and announces the changes through the signals. The dialog acts on none of them itself.
class TIRVANEUI_EXPORT PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    struct PreferencesDialogSettings;

    // Makes the account widget of the social tab as a child of the given tab (object name and place are
    // set by the dialog). The program installs one before the first dialog; without one the tab holds no
    // account widget.
    using AccountWidgetFactory = std::function<QWidget*(QWidget* parent)>;
    static void SetAccountWidgetFactory(AccountWidgetFactory factory);

    // The Language menu of the main window is borrowed (it may be null) and must outlive the dialog.
    PreferencesDialog(QMenu* languageMenu, PreferencesPage page, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~PreferencesDialog() override;

    // Whether extended logging is in force: it was switched on less than 4 hours ago (a stamp up to an
    // hour ahead of the clock, as after a daylight-saving change, counts as just switched on).
    static bool IsExtendedLog();
    // The same rule for a stored stamp ("yyyyMMddhhmmss", local time) at the given moment.
    static bool IsExtendedLogStamp(const std::string& stamp, const QDateTime& now);

signals:
    void sendStatisticsChanged(bool enabled);
    void writeExtendedLogChanged();
    // The folder the working files were in and the one they belong in now (with the product sub-folder
    // unless it is the default folder; created).
    void tempDirPathChanged(QString last, QString current);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void AcceptIfSettingsValid();
    void OnAccepted();
    void SetupLink();

private:
    void FillLanguages();
    void ConnectControls();
    void SelectPage(PreferencesPage page);
    void SetTempDirPath(const std::string& path);
    void BrowseTempDir();
    bool IsTempDirValid() const;
    void ShowInvalidTempDir();
    void ApplyLocale(const std::string& locale);

    std::unique_ptr<Ui_PreferencesDialog> m_ui;
    std::unique_ptr<PreferencesDialogSettings> m_settings;
    QMenu* m_languageMenu = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
