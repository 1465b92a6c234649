// The undo panel over a real document: the hotkey actions, the drawer lock around an undo, the enabled
// states following the engine, temporary frames and the redo switch, the menu types and the texts.
#include <Testing/WorkspaceWindowDouble.h>
#include "BusProbe.h"
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/UI/Sliders/ValidationSpinBox.h>
#include <TirvaneUtil/UI/UndoWidget.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/MenuHold.h>

#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <PictureParams/SettingsEffectVibrance.h>

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

DovizIded::EffectsSettings Vibrance(int strength)
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = strength;
    DovizIded::EffectsSettings package;
    package.GetEffects().push_back(
        DovizIded::IEffectSettings::Ptr(new DovizIded::VibranceSettings(settings)));
    return package;
}

class UndoWidgetTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        const std::string path = Image("undo");
        m_documents = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_documents, ioPath(path), std::string());
        m_drawer = m_controller->GetTirvaneDrawer();
        m_panel = std::make_unique<UndoWidget>();
        m_controller->RegisterDrawerEventHandler(m_panel.get());
        m_panel->SetUndoEngine(m_controller->GetUndoEngine());
        m_lock.ListenTo(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK);
        m_focus.ListenTo(TirvaneInt::IObjectsConnectorID::SET_WORKSPACE_FOCUS);
    }
    void TearDown() override
    {
        m_controller->UnregisterDrawerEventHandler(m_panel.get());
        m_panel.reset();
        m_drawer.reset();
        m_controller.reset();
        m_documents.reset();
        ProviderFixture::TearDown();
    }
    bool Settled(bool undo, bool redo)
    {
        return Zelbor::Testing::WaitFor([&] {
            return m_panel->UndoButton()->isEnabled() == undo && m_panel->UndoAction()->isEnabled() == undo &&
                   m_panel->RedoButton()->isEnabled() == redo && m_panel->RedoAction()->isEnabled() == redo;
        });
    }

    std::unique_ptr<WorkspaceControllerProvider> m_documents;
    std::shared_ptr<IWorkspaceController> m_controller;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    std::unique_ptr<UndoWidget> m_panel;
    Zelbor::Testing::BusProbe m_lock;
    Zelbor::Testing::BusProbe m_focus;
};

TEST_F(UndoWidgetTest, TheHotkeyActionFlashesTheButtonThenUndoesOnceInsideTheLock)
{
    EXPECT_EQ(m_panel->UndoAction()->property("hotkeyTag").toString(), "undo");
    EXPECT_EQ(m_panel->RedoAction()->property("hotkeyTag").toString(), "redo");
    // Nothing to undo: lock, focus and unlock, nothing else.
    ASSERT_TRUE(Settled(false, false));
    m_panel->OnUndoButtonClicked();
    EXPECT_EQ(m_lock.received, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_focus.received, std::vector<bool>{true});

    m_drawer->ApplyEffectsSettings(Vibrance(30), {});
    m_drawer->ApplyEffectsSettings(Vibrance(60), {});
    ASSERT_TRUE(Settled(true, false));
    m_lock.received.clear();
    const int position = m_drawer->GetCurrentPosition();
    m_panel->UndoAction()->trigger();
    EXPECT_TRUE(m_panel->UndoButton()->isDown());
    EXPECT_EQ(m_drawer->GetCurrentPosition(), position);
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return m_drawer->GetCurrentPosition() == position - 1; }));
    EXPECT_EQ(m_lock.received, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Settled(true, true));

    // Redo does not lock the drawer.
    m_panel->OnRedoButtonClicked();
    EXPECT_EQ(m_drawer->GetCurrentPosition(), position);
    EXPECT_EQ(m_lock.received.size(), 2u);
}

// While another part keeps the editing core busy (a denoise rendering off the interface thread), undo and
// redo are held: buttons and actions off, a click changes nothing; then they come back as the engine says.
TEST_F(UndoWidgetTest, WhileTheCoreIsBusyForAnotherUndoAndRedoAreHeld)
{
    m_drawer->ApplyEffectsSettings(Vibrance(30), {});
    ASSERT_TRUE(Settled(true, false));
    Zelbor::Testing::BusProbe work;
    work.EmitOn(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK);
    emit work.boolSignal(true);
    EXPECT_TRUE(Settled(false, false));
    const int position = m_drawer->GetCurrentPosition();
    m_panel->OnUndoButtonClicked();
    m_panel->OnRedoButtonClicked();
    EXPECT_EQ(m_drawer->GetCurrentPosition(), position);

    emit work.boolSignal(false);
    EXPECT_TRUE(Settled(true, false));
    m_panel->OnUndoButtonClicked();
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return m_drawer->GetCurrentPosition() == position - 1; }));
}

// The panel in a shown, active window beside a focusable stand-in of the photo's view, a slider's number box
// and a text field, its actions under the editor's undo and redo keys.
class UndoWidgetKeysTest : public UndoWidgetTest
{
protected:
    void SetUp() override
    {
        UndoWidgetTest::SetUp();
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_view = new QWidget(m_window.get());
        m_view->setFocusPolicy(Qt::StrongFocus);
        m_view->setMinimumSize(100, 100);
        m_number = new ValidationSpinBox(m_window.get());
        m_number->setRange(-100, 100);
        m_text = new QLineEdit(m_window.get());
        layout->addWidget(m_view);
        layout->addWidget(m_number);
        layout->addWidget(m_text);
        m_panel->setParent(m_window.get());
        layout->addWidget(m_panel.get());
        m_panel->UndoAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        m_panel->RedoAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    // A tool's work on the document: it runs until go is set or, where it heeds a stop, until it is asked
    // to stop; its step (Vibrance 90) lands unless it stopped.
    void StartWork(DocumentWork& work, bool heedsStop, std::atomic<bool>& go, std::atomic<bool>& stopAsked)
    {
        const SP<DovizIded::IDovizIdedDrawer> drawer = m_drawer;
        m_panel->SetUndoEngine(m_controller->GetUndoEngine(), drawer);
        work.Run(
            [drawer, heedsStop, &go, &stopAsked] {
                while (!go && !(heedsStop && stopAsked))
                    QThread::msleep(1);
                if (!stopAsked || !heedsStop)
                    drawer->ApplyEffectsSettings(Vibrance(90), {});
            },
            [&stopAsked](bool stop) {
                if (stop)
                    stopAsked = true;
            });
    }

    void TearDown() override
    {
        // The fixture keeps the panel: it leaves the window before the window goes.
        m_panel->setParent(nullptr);
        m_window.reset();
        UndoWidgetTest::TearDown();
    }

    std::unique_ptr<QWidget> m_window;
    QWidget* m_view = nullptr;
    ValidationSpinBox* m_number = nullptr;
    QLineEdit* m_text = nullptr;
};

// The keys are not lost to a busy core: Ctrl+Z twice and Ctrl+Shift+Z pressed meanwhile, with the focus
// on the photo's view or in a number box, are carried out in this order once the work ends. Typed into a
// text field, Ctrl+Z stays the field's own then too.
TEST_F(UndoWidgetKeysTest, UndoAndRedoKeysPressedWhileTheCoreIsBusyAreCarriedOutWhenTheWorkEnds)
{
    for (const int strength : {20, 40, 60})
        m_drawer->ApplyEffectsSettings(Vibrance(strength), {});
    ASSERT_TRUE(Settled(true, false));
    const int position = m_drawer->GetCurrentPosition();
    Zelbor::Testing::BusProbe work;
    work.EmitOn(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK);
    emit work.boolSignal(true);
    ASSERT_TRUE(Settled(false, false));

    m_view->setFocus();
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    m_number->setFocus();
    QTest::keyClick(m_number, Qt::Key_Z, Qt::ControlModifier);
    m_view->setFocus();
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    m_text->setFocus();
    QTest::keyClicks(m_text, QStringLiteral("abc"));
    QTest::keyClick(m_text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_text->text(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_drawer->GetCurrentPosition(), position) << "nothing runs while the core is busy";

    // Undo, undo, redo: one step back. Redo first would have found nothing to redo and left two back.
    emit work.boolSignal(false);
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return m_drawer->GetCurrentPosition() == position - 1; }));
    EXPECT_TRUE(Settled(true, true));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_drawer->GetCurrentPosition(), position - 1) << "each key once";
}

// Ctrl+Z pressed while a tool's work renders a step takes back that step and no other: the window's queue
// keeps the key with its status text and asks the work to stop; a work that stopped adds no step and the
// press is done, one whose step landed anyway has it undone. Either way the steps before stay.
TEST_F(UndoWidgetKeysTest, CtrlZDuringAToolsWorkTakesBackItsStepAndNoOther)
{
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "the work stops" : "the work's step lands anyway");
        m_drawer->ApplyEffectsSettings(Vibrance(stops ? 20 : 30), {});
        ASSERT_TRUE(Settled(true, false));
        const int position = m_drawer->GetCurrentPosition();
        ActionsAfterWork queue(m_window.get());
        DocumentWork work;
        std::atomic<bool> stopAsked{false};
        std::atomic<bool> go{false};
        StartWork(work, stops, go, stopAsked);
        ASSERT_TRUE(Settled(false, false));

        m_view->setFocus();
        QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(stopAsked) << "the work is asked to stop";
        EXPECT_EQ(queue.ShownText(), QStringLiteral("The current work stops for the undo"));
        go = true;
        ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy() && !queue.IsWaiting(); }));
        EXPECT_TRUE(Settled(true, !stops));
        QCoreApplication::processEvents();
        EXPECT_EQ(m_drawer->GetCurrentPosition(), position) << "the step before the work stays";
    }
}

// Ctrl+Shift+Z during a tool's work: the step the work makes ends the redo history, so the redo is refused
// at once with its reason and nothing is redone after the work; where an undo pressed first stopped the
// work (its step never lands), the step undone before the work waits to be redone, and is.
TEST_F(UndoWidgetKeysTest, CtrlShiftZDuringAToolsWorkIsPromisedOnlyWhereItCanBeMade)
{
    struct Case
    {
        const char* name;
        bool undoFirst;
        QString shown;
        // Where the document stands after the work, from the place it stood when the work began.
        int moved;
    };
    const QString undoStops = QStringLiteral("The current work stops for the undo");
    for (const Case& c :
         {Case{"redo alone", false, QStringLiteral("Nothing to redo: the current work makes a new step"), 1},
          Case{"undo, then redo", true,
               undoStops + QStringLiteral("; Redo will be made when the current work ends"), 1}}) {
        SCOPED_TRACE(c.name);
        m_drawer->ApplyEffectsSettings(Vibrance(20), {});
        m_drawer->ApplyEffectsSettings(Vibrance(40), {});
        ASSERT_TRUE(Settled(true, false));
        m_panel->OnUndoButtonClicked();
        ASSERT_TRUE(Settled(true, true)) << "a step waits to be redone";
        const int position = m_drawer->GetCurrentPosition();
        ActionsAfterWork queue(m_window.get());
        DocumentWork work;
        std::atomic<bool> stopAsked{false};
        std::atomic<bool> go{false};
        StartWork(work, true, go, stopAsked);
        ASSERT_TRUE(Settled(false, false));

        m_view->setFocus();
        if (c.undoFirst)
            QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(queue.ShownText(), c.shown);
        go = true;
        ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy() && !queue.IsWaiting(); }));
        ASSERT_TRUE(
            Zelbor::Testing::WaitFor([&] { return m_drawer->GetCurrentPosition() == position + c.moved; }));
        EXPECT_TRUE(Settled(true, false)) << "nothing is left to redo";
        EXPECT_TRUE(queue.ShownText().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(m_drawer->GetCurrentPosition(), position + c.moved) << "one step, once";
    }
}

// The undo and redo keys reach the document wherever the focus is, a slider's number box after a value
// was typed and entered too; only a field where text is typed keeps them for its own undo.
TEST_F(UndoWidgetKeysTest, TheUndoAndRedoKeysReachTheDocumentFromANumberBoxButNotFromATextField)
{
    m_drawer->ApplyEffectsSettings(Vibrance(30), {});
    m_drawer->ApplyEffectsSettings(Vibrance(60), {});
    ASSERT_TRUE(Settled(true, false));
    const int position = m_drawer->GetCurrentPosition();

    m_number->setFocus();
    m_number->selectAll();
    QTest::keyClicks(m_number, QStringLiteral("-60"));
    QTest::keyClick(m_number, Qt::Key_Return);
    EXPECT_EQ(m_number->value(), -60);
    QTest::keyClick(m_number, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return m_drawer->GetCurrentPosition() == position - 1; }));
    ASSERT_TRUE(Settled(true, true));
    QTest::keyClick(m_number, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return m_drawer->GetCurrentPosition() == position; }));
    ASSERT_TRUE(Settled(true, false));

    m_text->setFocus();
    QTest::keyClicks(m_text, QStringLiteral("abc"));
    QTest::keyClick(m_text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_text->text(), QString());
    EXPECT_EQ(m_drawer->GetCurrentPosition(), position);
}

TEST_F(UndoWidgetTest, TemporaryFramesAndTheRedoSwitchDisableRedoUntilTheEngineIsAskedAgain)
{
    m_drawer->ApplyEffectsSettings(Vibrance(30), {});
    m_panel->OnUndoButtonClicked();
    ASSERT_TRUE(Settled(false, true));

    // A preview disables redo; its cancel (a reset frame, no undo event) asks the engine again.
    m_drawer->SetSettingsPainter(DovizIded::SettingsPainterOneInputEffectStub::Create(), nullptr);
    m_drawer->PaintEffect(Vibrance(50), false);
    EXPECT_TRUE(Settled(false, false));
    m_drawer->Cancel(false);
    EXPECT_TRUE(Settled(false, true));

    Zelbor::Testing::BusProbe tool;
    tool.EmitOn(TirvaneInt::IObjectsConnectorID::DISABLE_REDO);
    emit tool.boolSignal(true);
    EXPECT_FALSE(m_panel->RedoButton()->isEnabled());
    emit tool.boolSignal(false);
    EXPECT_TRUE(m_panel->RedoButton()->isEnabled());

    // Without a document nothing can be undone or redone.
    m_panel->SetUndoEngine(nullptr);
    EXPECT_TRUE(Settled(false, false));
}

// The demo's overlay holds the whole menu off while it edits its own photo; the document that comes back
// has nothing to undo, and the menu must not bring Undo back on.
TEST_F(UndoWidgetTest, AfterTheMenuWasHeldOffTheActionsComeBackAsTheEngineSaysNow)
{
    m_drawer->ApplyEffectsSettings(Vibrance(30), {});
    ASSERT_TRUE(Settled(true, false));
    const QList<QAction*> actions = {m_panel->UndoAction(), m_panel->RedoAction()};

    // A second overlay over the first changes nothing of what comes back.
    MenuHold::Off(actions);
    MenuHold::Off(actions);
    MenuHold::On(actions);
    EXPECT_TRUE(m_panel->UndoAction()->isEnabled());
    EXPECT_FALSE(m_panel->RedoAction()->isEnabled());

    MenuHold::Off(actions);
    EXPECT_FALSE(m_panel->UndoAction()->isEnabled());
    m_panel->OnUndoButtonClicked();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return m_panel->RedoButton()->isEnabled(); }));
    EXPECT_FALSE(m_panel->UndoButton()->isEnabled());
    EXPECT_FALSE(m_panel->RedoAction()->isEnabled()) << "held off with the menu";
    MenuHold::On(actions);
    EXPECT_FALSE(m_panel->UndoAction()->isEnabled()) << "nothing to undo";
    EXPECT_TRUE(m_panel->RedoAction()->isEnabled());

    // Without a document behind the overlay nothing comes back.
    MenuHold::Off(actions);
    m_panel->SetUndoEngine(nullptr);
    MenuHold::On(actions);
    EXPECT_TRUE(Settled(false, false));
}

TEST_F(UndoWidgetTest, MenuTypesAndTextsFollowTheLanguage)
{
    WorkspaceWindowDouble window;
    m_panel->SetWorkspaceWindow(&window);
    ASSERT_EQ(window.actions.size(), 2u);
    EXPECT_EQ(window.actions[0], std::make_pair(MenuActionType(16), m_panel->UndoAction()));
    EXPECT_EQ(window.actions[1], std::make_pair(MenuActionType(32), m_panel->RedoAction()));

    m_panel->UndoButton()->setText(QString());
    m_panel->UndoAction()->setText(QString());
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_panel.get(), &change);
    EXPECT_EQ(m_panel->UndoButton()->text(), QString::fromUtf8("Undo \n\u0441hanges"));
    EXPECT_EQ(m_panel->UndoButton()->toolTip(), "Undo changes");
    EXPECT_EQ(m_panel->UndoAction()->text(), "Undo changes");
    EXPECT_EQ(m_panel->RedoAction()->text(), "Redo changes");
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
