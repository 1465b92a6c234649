#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/Dialogs/FeedbackDialogMode.h>
#include <TirvaneUI/UI/WorkspaceWidget.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>

#include <BaseRuntime/Exceptions/Exception.h>
#include <Desktop/Printing/ImagePrinter.h>
#include <EditCore/Events/ICoreEventHandler.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;

namespace Zelbor {
namespace Tirvane {

class CopyPasteActions;
class DemoModeFlow;
class IBandVisibleController;
class ActionsAfterWork;

// The application's document window: the workspace widget with the menu-action registry, the binding to
// each new document, the unsaved-changes state and the open, save, compare, share, print, demo and
// temporary-folder flows. The main window creates one as its central widget. Interface thread only,
// except Throw (see there).
class TIRVANEUI_EXPORT WorkspaceWindow : public WorkspaceWidget,
                                         public virtual IWorkspaceWindow,
                                         public virtual DovizIded::ICoreEventHandler
{
    Q_OBJECT

public:
    enum SaveType : int
    {
        // Over the document's own file when possible.
        Overwrite = 0,
        // Always through the export dialog.
        SaveAs = 1,
    };

    explicit WorkspaceWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~WorkspaceWindow() override;

    // The menu-action registry; actions are not owned, and those already deleted are skipped.
    QAction* GetAction(int mask) const override;
    std::vector<QAction*> GetActions(int mask) const override;
    void AddAction(MenuActionType type, QAction* action) override;

    bool DiscardUnsavedChanges() override;
    void AddWorkspaceUser(IWorkspaceUser* user) override;
    void EditMainMenuSetup(QMenu* menu) override;
    void EditContextMenuSetup(QMenu* menu) override;
    std::vector<std::string> GetLoadedPlugins() const override;

    void SetPanelsEnabled(bool enabled) override;
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    // Runs the feedback dialog modally in the given mode.
    void ShowFeedbackDialog(FeedbackDialogMode mode);

    // Errors of the document's operations. A save's error arrives on the saving thread before Save
    // returns, the others on the document's event thread.
    void Throw(const ThrowEvent& event) override;
    void Wait(bool busy) override;
    void Saved(const SavedEvent& event) override;

    // Reports a finished print to the statistics; nothing when not printed.
    void SendStatisticPrintResult(bool printed);
    // How printing asks the user; tests print to a file.
    void SetPrintDialogStep(Platforms::ImagePrinter::DialogStep step);

    // The print scale of an image of that resolution (dots per inch): below 1 for images finer than one
    // pixel per point, else 1; an image is never enlarged.
    static double PrintScale(double resolution);

    bool SaveImpl(SaveType type);
    // Shows the last editing-core error, if any, and forgets it.
    void ExecDialogWithError();

    bool HasUnsavedChanges() const { return m_unsavedChanges; }
    // The user text of the last input/output error of the editing core, empty when none is pending;
    // written from any thread.
    std::string LastErrorText() const;

signals:
    void hasUnsavedChanges(bool changed);
    void uiControlUsed();
    void saveFileBefore();
    void saveFileAfter(const QString& path);
    void openFile(const QString& path);
    void pushWorkspaceController();
    void popWorkspaceController();
    void sendFile(const QString& sourcePath, const QString& exportedPath);
    void removeGPSInfo(const QString& path);
    void getBandVisibleController(IBandVisibleController*& controller);

public slots:
    void OnIncreaseSelection() const;
    void OnDecreaseSelection() const;
    void OnRequestMenuProvider(IAppMenuProvider*& provider);
    void OnPrintClicked();
    void OnShareFile();
    void OnSave();
    void OnSaveAs();
    void BrowseToOpenFile();
    int BrowseToSaveFile();
    int SaveOverwrite();
    void OnCompareIsActivated(bool active, Tirvane::CompareType type);
    void OnDemoMode(bool activate);
    void ChangeTempDir(QString last, QString current);
    void OnFileSaved(const QString& path);

protected:
    void HandleChangeToSaveInternal(const DrawerEventChangeToSave& event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ConnectControlsToUiControlUsed();
    void ConnectDemoMode();
    void RegisterOnBus();
    void SetUnsavedChanges(bool changed);
    void UnregisterCoreEventHandler();
    void ChangeSelection(int direction) const;

    // The text and what its "%1" stands for (the folder or file the error is about).
    void SetLastErrorText(const std::string& text, const QString& value = QString());
    // Keeps the user text of the error for the error box and returns it.
    std::string RememberError(const Exception& error);
    // Runs a save of the document; one that throws counts as failed by the core.
    int GuardedSave(const std::function<int()>& save);
    // Whether the document's file is being written (a save asked for meanwhile is ignored).
    bool IsWritingASave() const;

    bool m_unsavedChanges = false;
    // What is asked for while a tool's work renders, carried out once the work has ended (a child).
    ActionsAfterWork* m_afterWork = nullptr;
    // The document the window listens to for errors, and the enabled state of the menu actions that
    // the comparison switched off.
    std::weak_ptr<IWorkspaceController> m_coreEventDocument;
    std::vector<std::pair<QPointer<QAction>, bool>> m_actionsBeforeCompare;
    // One bit for each kind of comparison now showing.
    unsigned m_activeCompares = 0;
    mutable std::mutex m_lastErrorMutex;
    std::string m_lastErrorText;
    QString m_lastErrorValue;
    std::vector<std::pair<MenuActionType, QPointer<QAction>>> m_menuActions;
    QPointer<CopyPasteActions> m_copyPasteActions;
    // The tour (a child).
    DemoModeFlow* m_demoMode = nullptr;
    std::vector<std::string> m_companionFiles;
    QString m_lastImageFolder;
    QString m_lastProjectFolder;
    std::unique_ptr<Platforms::ImagePrinter> m_printer;

    // Open, discard, demo, save and temporary-folder flows.
    struct TempDirMove;
    void OfferToCompanion(IWorkspaceController& document, const QString& path, bool removeLocation);
    void EndTempDirMove(const TempDirMove& move, int event);
    void RollBackTempDirMove(const TempDirMove& move);
    void ShowTempDirMoveError();
};

}  // namespace Tirvane
}  // namespace Zelbor
