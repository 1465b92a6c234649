/*
 * Offers undo and redo as buttons, with matching actions for hotkeys and the menu. A triggered
 * action animates its button, and the button's click is what reaches the undo engine. Enabled
 * states are asked from the engine again on drawer events, and forced off while m_held follows the
 * core drawer lock. Keys pressed during a hold pass through KeepKey into the work queue or a local
 * list, and run later through the same click handlers. Changing the engine drops those meant for
 * the earlier document.
 */
#include <TirvaneUtil/UI/UndoWidget.h>

#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/Hotkey/ParseHotkeyActions.h>

#include "UI/HeldUndoKeys.h"
#include "UI/NumberBoxUndoKeys.h"

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>
#include <TirvanePluginsInt/MenuHold.h>

#include <AppFrame/Actions/HotkeyContext.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace Zelbor {
namespace Tirvane {

void Ui_UndoWidget::setupUi(QFrame* frame)
{
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("UndoWidget"));
    frame->resize(112, 34);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(frame->sizePolicy().hasHeightForWidth());
    frame->setSizePolicy(policy);
    frame->setWindowTitle(QString());
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    undoButton = new QToolButton(frame);
    undoButton->setObjectName(QStringLiteral("undoButton"));
    horizontalLayout->addWidget(undoButton);
    redoButton = new QToolButton(frame);
    redoButton->setObjectName(QStringLiteral("redoButton"));
    horizontalLayout->addWidget(redoButton);
    retranslateUi(frame);
}

void Ui_UndoWidget::retranslateUi(QFrame*)
{
    // The second lines begin with the Cyrillic es (U+0441), as the translations expect.
    undoButton->setToolTip(QCoreApplication::translate("UndoWidget", "Undo changes"));
    undoButton->setText(QCoreApplication::translate("UndoWidget", "Undo \n\u0441hanges"));
    redoButton->setToolTip(QCoreApplication::translate("UndoWidget", "Redo changes"));
    redoButton->setText(QCoreApplication::translate("UndoWidget", "Redo \n\u0441hanges"));
}

UndoWidget::UndoWidget(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags), m_ui(std::make_unique<Ui_UndoWidget>())
{
    m_ui->setupUi(this);
    // The hotkey table names these "undo" and "redo".
    m_undoAction = CreateAction(m_ui->undoButton, QStringLiteral("undo"), QStringLiteral("undo"));
    m_redoAction = CreateAction(m_ui->redoButton, QStringLiteral("redo"), QStringLiteral("redo"));
    // Both actions stay off until SetUndoEngine brings an engine that has something to undo or
    // redo.
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    connect(m_ui->undoButton, &QToolButton::clicked, this, &UndoWidget::OnUndoButtonClicked);
    connect(m_ui->redoButton, &QToolButton::clicked, this, &UndoWidget::OnRedoButtonClicked);

    using Util::ObjectsConnector;
    namespace ID = TirvaneInt::IObjectsConnectorID;
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. These
    // strings are not checked when compiling, so renaming a signal or slot means changing them
    // too. The panel is both an emitter and a receiver of the drawer lock.
    ObjectsConnector::registerEmitter(ID::CORE_DRAWER_LOCK, this, "2setCoreDrawerLock(bool)", false);
    ObjectsConnector::registerEmitter(ID::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);
    ObjectsConnector::registerReceiver(ID::DISABLE_REDO, this, "1OnRedoDisable(bool)", false);
    ObjectsConnector::registerReceiver(ID::CORE_DRAWER_LOCK, this, "1OnCoreDrawerLock(bool)", false);

    // Runs after CreateAction has given both actions their hotkey tag and context properties.
    ParseHotkeyActions({m_undoAction.data(), m_redoAction.data()});
    m_numberBoxKeys = new NumberBoxUndoKeys({m_undoAction, m_redoAction}, this);
    m_heldKeys = new HeldUndoKeys(
        {m_undoAction, m_redoAction}, [this] { return m_held; }, [this](QAction* action) { KeepKey(action); },
        this);
    if (QCoreApplication::instance()) {
        // Qt calls the filter installed last first, so m_heldKeys sees a key before
        // m_numberBoxKeys does.
        QCoreApplication::instance()->installEventFilter(m_numberBoxKeys);
        QCoreApplication::instance()->installEventFilter(m_heldKeys);
    }
    retranslate();
}

UndoWidget::~UndoWidget()
{
    // Its callbacks read this panel's members, which go before the panel's children.
    delete m_heldKeys.data();
}

QAction* UndoWidget::CreateAction(QAbstractButton* button, const QString& hotkeyTag, const QString& name)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    addAction(action);
    action->setProperty("hotkeyTag", hotkeyTag);
    action->setProperty("hotkeyContextTag", App::HotkeyContext::CONTEXT_APPLICATION);
    QPointer<QAbstractButton> target(button);
    // The engine is not called from here: animateClick presses the button and its clicked signal
    // follows after FLASH_MS. A disabled button ignores the call, so a trigger then has no effect.
    connect(action, &QAction::triggered, this, [target] {
        if (target)
            target->animateClick(FLASH_MS);
    });
    return action;
}

QAbstractButton* UndoWidget::UndoButton() const
{
    return m_ui->undoButton;
}

QAbstractButton* UndoWidget::RedoButton() const
{
    return m_ui->redoButton;
}

void UndoWidget::SetUndoEngine(const SP<DovizIded::IDovizIdedUndoBase>& engine,
                               const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    // Keys pressed for the document before are not carried out on another.
    if (engine != m_engine)
        m_keysWhileHeld.clear();
    m_engine = engine;
    // The drawer is kept only together with an engine, so the snapshot taken in OnCoreDrawerLock
    // never belongs to a closed document.
    m_drawer = engine ? drawer : nullptr;
    if (!m_engine) {
        // Nothing to undo or redo without a document.
        MenuHold::SetEnabled(m_undoAction.data(), false);
        m_ui->undoButton->setEnabled(false);
        SetRedoEnabled(false);
        return;
    }
    UpdateState();
}

void UndoWidget::UpdateState()
{
    // Without an engine the controls stay off, as SetUndoEngine left them.
    if (!m_engine)
        return;
    UpdateStateUndo();
    UpdateStateRedo();
}

void UndoWidget::UpdateStateUndo()
{
    // The hold outranks the engine: drawer events that arrive during the work cannot switch undo
    // back on.
    const bool canUndo = !m_held && m_engine && m_engine->CanUndo();
    // While an overlay holds the menu off, the action comes back as the engine says when the menu does.
    MenuHold::SetEnabled(m_undoAction.data(), canUndo);
    m_ui->undoButton->setEnabled(canUndo);
}

void UndoWidget::UpdateStateRedo()
{
    SetRedoEnabled(!m_held && m_engine && m_engine->CanRedo());
}

void UndoWidget::SetRedoEnabled(bool enabled)
{
    MenuHold::SetEnabled(m_redoAction.data(), enabled);
    m_ui->redoButton->setEnabled(enabled);
}

void UndoWidget::OnUndoButtonClicked()
{
    // Tested before the lock is emitted, because this panel is also registered as a receiver of
    // that lock.
    if (m_held)
        return;
    emit setCoreDrawerLock(true);
    emit setWorkspaceFocus(true);
    // The destructor releases the drawer lock on every way out, including an exception from Undo.
    struct Unlock
    {
        UndoWidget* widget;
        ~Unlock() { emit widget->setCoreDrawerLock(false); }
    } unlock{this};
    // Asked again because the click comes after the button animation or from a kept key, and the
    // history may have changed since.
    if (m_engine && m_engine->CanUndo())
        m_engine->Undo();
}

void UndoWidget::OnRedoButtonClicked()
{
    if (m_held)
        return;
    emit setWorkspaceFocus(true);
    if (m_engine && m_engine->CanRedo())
        m_engine->Redo();
}

// Lifting the ban does not simply enable redo; the hold and the engine decide again.
void UndoWidget::OnRedoDisable(bool isDisable)
{
    if (isDisable)
        SetRedoEnabled(false);
    else
        UpdateStateRedo();
}

void UndoWidget::OnCoreDrawerLock(bool locked)
{
    // A repeated lock must not get past here, as it would overwrite the snapshot with the state in
    // the middle of the work.
    if (locked == m_held)
        return;
    m_held = locked;
    if (locked) {
        // Asked before the work takes the document.
        m_positionAtHold = m_drawer ? m_drawer->GetCurrentPosition() : -1;
        // The settings are copied by value, so CarryOutKept can compare them with the drawer's
        // settings after the work.
        m_settingsAtHold =
            m_drawer ? std::make_unique<DovizIded::SettingsCore>(m_drawer->GetSettingsCore(-1)) : nullptr;
        // Each hold allows one undo to count as taken back by the stopped work.
        m_workTakenBack = false;
        // Recorded now because the step made by the work ends the redo history; KeepKey picks its
        // answer to a redo press from it.
        m_redoAtHold = m_engine && m_engine->CanRedo();
        MenuHold::SetEnabled(m_undoAction.data(), false);
        m_ui->undoButton->setEnabled(false);
        SetRedoEnabled(false);
        return;
    }
    if (m_engine)
        UpdateState();
    // The keys pressed meanwhile are carried out once the release has reached every listener.
    if (!m_keysWhileHeld.isEmpty())
        QTimer::singleShot(0, this, [this] { CarryOutKeysWhileHeld(); });
}

void UndoWidget::CarryOutKeysWhileHeld()
{
    // Held again already: they wait for the next release.
    if (m_held)
        return;
    // The list is emptied before the loop, so keys put back during it wait for the next release
    // instead of being run in this pass.
    const QList<QPointer<QAction>> keys = std::exchange(m_keysWhileHeld, {});
    for (const QPointer<QAction>& action : keys) {
        // An undo or redo just carried out may have led to a new hold. The remaining keys go back
        // in their order.
        if (m_held) {
            m_keysWhileHeld.append(action);
            continue;
        }
        if (action == m_undoAction)
            OnUndoButtonClicked();
        else if (action == m_redoAction)
            OnRedoButtonClicked();
    }
}

void UndoWidget::KeepKey(QAction* action)
{
    const bool undo = action == m_undoAction;
    ActionsAfterWork* queue = ActionsAfterWork::Current();
    bool stopAsked = false;
    // A queued callback may run after the panel is gone, so it checks this pointer first.
    const QPointer<UndoWidget> self(this);
    // The engine at the time of the press is stored with the key, and CarryOutKept compares it
    // with the current one.
    const SP<DovizIded::IDovizIdedUndoBase> engine = m_engine;
    if (queue) {
        // Builds the callback for the queue; takesBack says whether the press asked the running
        // work to stop.
        const auto kept = [self, undo, engine](bool takesBack) {
            return [self, undo, engine, takesBack] {
                if (self)
                    self->CarryOutKept(undo, takesBack, engine);
            };
        };
        if (undo) {
            // Whether the press asked the work to stop, known once it is kept; read after the work's end.
            const auto takesBack = std::make_shared<bool>(false);
            // stopAsked is a local that ends with this call, so its value is copied to the shared
            // flag, which the callback reads later. If the queue does not keep the key, control
            // falls through to the local list.
            if (queue->Keep(
                    ActionsAfterWork::Texts{tr("The current work stops for the undo"),
                                            tr("The undo will be made when the current work ends")},
                    [kept, takesBack] { kept (*takesBack)(); }, -1, &stopAsked)) {
                *takesBack = stopAsked;
                return;
            }
        } else if (queue->IsWorkBusy()) {
            // The step the work makes ends the redo history: a redo is promised only where the work was
            // asked to stop and a step waited to be redone before it.
            if (!queue->IsStopAsked() || !m_redoAtHold) {
                // The text depends on the state before the work: if a step could be redone then,
                // the new step is named as the reason, otherwise there was nothing to redo anyway.
                queue->Refuse(m_redoAtHold ? tr("Nothing to redo: the current work makes a new step")
                                           : tr("Nothing to redo"));
                return;
            }
            if (queue->Keep(tr("Redo will be made when the current work ends"), kept(false)))
                return;
        }
    }
    // Reached without a queue, when Keep declines, or for a redo while the queue is not busy.
    // CarryOutKeysWhileHeld runs the key after the release.
    m_keysWhileHeld.append(action);
}

void UndoWidget::CarryOutKept(bool undo, bool takesBackWork, const SP<DovizIded::IDovizIdedUndoBase>& engine)
{
    // Asked for the document shown before.
    if (engine != m_engine)
        return;
    if (!undo) {
        OnRedoButtonClicked();
        return;
    }
    // Only the first such undo is compared with the snapshot. If the work stopped at position 4
    // with equal settings, that press is used up, and a second one undoes a real step. If the
    // work's step landed and the position is 5, the first press undoes it.
    if (takesBackWork && !m_workTakenBack) {
        m_workTakenBack = true;
        // The work stopped before its step landed: that was the undo asked for.
        if (m_drawer && m_settingsAtHold && m_drawer->GetCurrentPosition() == m_positionAtHold &&
            m_drawer->GetSettingsCore(-1) == *m_settingsAtHold) {
            LOG(INFO) << "The undo pressed during the work took back its step: the work stopped";
            return;
        }
    }
    OnUndoButtonClicked();
}

void UndoWidget::SetWorkspaceWindow(IWorkspaceWindow* window)
{
    if (!window)
        return;
    window->AddAction(Undo, m_undoAction.data());
    window->AddAction(Redo, m_redoAction.data());
}

void UndoWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The two calls cover different texts: retranslateUi sets those of the buttons, retranslate
    // those of the actions.
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        retranslate();
    }
}

void UndoWidget::retranslate()
{
    m_undoAction->setText(tr("Undo changes"));
    m_redoAction->setText(tr("Redo changes"));
}

void UndoWidget::HandleUndoInternal(const DrawerEventUndo&)
{
    UpdateState();
}

void UndoWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    // Other frame kinds leave the undo and redo states as they are.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameReset)
        UpdateState();
}

void UndoWidget::HandleFrameTemporaryInternal(const DrawerEventFrameTemporary&)
{
    // Redo goes off without asking the engine and can return with the next state update.
    SetRedoEnabled(false);
}

void UndoWidget::HandleForegroundInternal(const DrawerEventForeground&)
{
    SetRedoEnabled(false);
}

}  // namespace Tirvane
}  // namespace Zelbor
