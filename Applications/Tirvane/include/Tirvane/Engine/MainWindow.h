#pragma once

#include <Tirvane/TirvaneExport.h>

#include <QMainWindow>

#include <memory>

class QMenu;

namespace Zelbor {
namespace Tirvane {

class CoreEventHandlerUI;
class IWorkspaceWindow;

// The editor's main window; for now a frame titled after the edition. Its first show starts the
// application frame; every show is announced with showToParent.
class TIRVANE_EXPORT MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MainWindow() override;

    // The editing window, null when there is none.
    virtual IWorkspaceWindow* GetWorkspaceWindow() const;
    // The window's display of the editing core's errors.
    virtual CoreEventHandlerUI* GetCoreEventHandler() const;
    // Whether a newer version of the same major release is out; the error display then advises it.
    void SetHasMinorUpdate(bool hasMinorUpdate);
    // Moves the working files to another temporary folder; the frame holds none.
    void ChangeTempDir(const QString& previous, const QString& current);
    // The Language menu; the frame has none.
    QMenu* GetLocaleMenu() const;

signals:
    void restoreLastSession();
    void showPreferencesDialog();
    void showShortcutDialog();
    void checkForUpdateRequested();
    void showToParent();
    void showNPSDialog();

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<CoreEventHandlerUI> m_coreEventHandler;
};

}  // namespace Tirvane
}  // namespace Zelbor
