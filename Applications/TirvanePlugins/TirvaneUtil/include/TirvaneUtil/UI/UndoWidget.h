#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceWindowUser.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QAction>
#include <QFrame>
#include <QList>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QHBoxLayout;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

// The designer-style form of the undo panel: two tool buttons side by side.
struct TIRVANEUTIL_EXPORT Ui_UndoWidget
{
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* undoButton = nullptr;
    QToolButton* redoButton = nullptr;

    void setupUi(QFrame* frame);
    void retranslateUi(QFrame* frame);
};

// The undo and redo buttons of the editing window with their hotkey actions ("undo" and "redo") for
// the Edit menu. Both controls are enabled exactly when the document's undo engine can undo or redo;
// redo is off while the core shows a temporary result, and a tool can switch it off over the bus. An
// undo locks the core's drawer for its duration. Without a document both controls are off.
class TIRVANEUTIL_EXPORT UndoWidget : public QFrame,
                                      public virtual DrawerEventHandlerUI,
                                      public virtual IWorkspaceWindowUser
{
    Q_OBJECT

public:
    static constexpr int FLASH_MS = 100;

    explicit UndoWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~UndoWidget() override;

    // A null engine (no document) disables both controls. The document's drawer tells where the document
    // stands in its history (an undo asked for while a render runs takes back the render's step, and only
    // that).
    void SetUndoEngine(const SP<DovizIded::IDovizIdedUndoBase>& engine,
                       const SP<DovizIded::IDovizIdedDrawer>& drawer = nullptr);
    void UpdateState();
    void UpdateStateUndo();
    void UpdateStateRedo();

    void SetWorkspaceWindow(IWorkspaceWindow* window) override;

    QAction* UndoAction() const { return m_undoAction.data(); }
    QAction* RedoAction() const { return m_redoAction.data(); }
    QAbstractButton* UndoButton() const;
    QAbstractButton* RedoButton() const;

signals:
    void setWorkspaceFocus(bool focus);
    void setCoreDrawerLock(bool lock);

public slots:
    void OnUndoButtonClicked();
    void OnRedoButtonClicked();
    void OnRedoDisable(bool isDisable = true);
    // While the editing core is busy for another (CORE_DRAWER_LOCK), undo and redo are held: an undo
    // would wait for the work to end with the window frozen. Their keys pressed meanwhile are carried out,
    // in order, when the work ends; clicks on the held buttons do nothing. During a tool's work the keys
    // join the window's actions kept for the work's end (ActionsAfterWork): an undo then takes back the
    // step the work makes, asking it to stop; when it stopped before its step landed, the press is done
    // and no earlier step is undone.
    void OnCoreDrawerLock(bool locked);

protected:
    void changeEvent(QEvent* event) override;
    void HandleUndoInternal(const DrawerEventUndo& event) override;
    // A cancelled preview run ends with a reset frame and no undo event.
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event) override;
    void HandleForegroundInternal(const DrawerEventForeground& event) override;

private:
    QAction* CreateAction(QAbstractButton* button, const QString& hotkeyTag, const QString& name);
    void SetRedoEnabled(bool enabled);
    void CarryOutKeysWhileHeld();
    // A key of undo or redo pressed while held.
    void KeepKey(QAction* action);
    // Carries out an undo or redo kept for the end of a tool's work, on the engine it was asked for.
    void CarryOutKept(bool undo, bool takesBackWork, const SP<DovizIded::IDovizIdedUndoBase>& engine);
    void retranslate();

    std::unique_ptr<Ui_UndoWidget> m_ui;
    SP<DovizIded::IDovizIdedUndoBase> m_engine;
    QPointer<QAction> m_undoAction;
    QPointer<QAction> m_redoAction;
    bool m_held = false;
    // Keeps the undo and redo keys working while a number box has the focus.
    QPointer<QObject> m_numberBoxKeys;
    // Keeps the undo and redo keys pressed while held, for the end of the work.
    QPointer<QObject> m_heldKeys;
    QList<QPointer<QAction>> m_keysWhileHeld;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    // Where the document stood when the hold began (its place in the history and the settings of its
    // step, which a preset replacing the step of another changes in place), and whether an undo kept
    // during it has taken back the work's step already.
    int m_positionAtHold = -1;
    std::unique_ptr<DovizIded::SettingsCore> m_settingsAtHold;
    bool m_workTakenBack = false;
    // Whether a step could be redone when the work took the document.
    bool m_redoAtHold = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
