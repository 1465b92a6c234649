// The compare buttons over the real paint-mode switchboard and a real document: the held overlay
// compare (mouse and key B), the side-by-side toggle and what ends it, a compare asked for while a tool's
// work runs, and the failures of set-up.
#include "BusProbe.h"
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>
#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// The mode each test starts in, and the one that has to come back when a compare ends.
const std::string EDIT_MODE = "CompareButtonEditMode";

// Puts two compare buttons, one held and one toggled, on a single registry, so that each test can
// watch how they switch its active mode and how they lock each other out.
class CompareButtonTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        // The mode has to be registered before it is activated at the end of this set-up.
        IPaintToolsRegistrator::RegisterPaintTool(
            EDIT_MODE,
            IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Adjust, &DrawingToolEmpty::Create,
                                              &DovizIded::SettingsPainter::Create,
                                              DovizIded::StatisticSettings()),
            false);
        const std::string path = Image("compare");
        m_documents = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_documents, ioPath(path), std::string());

        // The window owns the view and the buttons as their Qt parent; the raw pointers to them
        // are valid only until TearDown resets it.
        m_window = std::make_unique<QWidget>();
        m_view = new WorkspaceView(m_window.get());
        m_view->setScene(&m_scene);
        m_view->resize(300, 200);
        m_registry = std::make_shared<PaintDrawingTools>(*m_view, *m_view->GetToolTipManager());
        m_edit = new QToolButton(m_window.get());
        // Ties a plain tool button to the edit mode, so a test can tell from its checked state
        // whether that mode's tool is current.
        m_registry->AddControlToGroup(m_edit, EDIT_MODE);
        m_overlay = new CompareButton(m_window.get());
        m_sideBySide = new CompareButton(m_window.get());
        // Only this button toggles; the overlay compare lasts as long as its button or key is
        // held.
        m_sideBySide->setCheckable(true);
        // The registry is passed twice because it plays both parts Initialize asks for, the paint
        // tool and the registrator.
        m_overlay->Initialize(CompareOverlay, m_registry, m_registry);
        m_sideBySide->Initialize(CompareSideBySide, m_registry, m_registry);
        m_registry->SetWorkspaceController(m_controller);
        m_registry->ActivateMode(EDIT_MODE);
        // The window must really be showing, since the B key does nothing for a hidden button.
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // The widgets go first, while the scene, the registry and the controller they work with
        // still exist. The controller was created from m_documents and is therefore released
        // before it.
        m_window.reset();
        m_registry.reset();
        m_controller.reset();
        m_documents.reset();
        ProviderFixture::TearDown();
    }
    // Hands B straight to the hotkey helper, so the result does not depend on which widget has the
    // keyboard focus.
    static void Key(QEvent::Type type, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, Qt::Key_B, modifiers);
        if (type == QEvent::KeyPress)
            SpecialHotkeyHelper::HandlePressEvent(&event);
        else
            SpecialHotkeyHelper::HandleReleaseEvent(&event);
    }
    std::string Mode() const { return m_registry->GetActiveMode(); }

    std::unique_ptr<WorkspaceControllerProvider> m_documents;
    std::shared_ptr<IWorkspaceController> m_controller;
    QGraphicsScene m_scene;
    std::unique_ptr<QWidget> m_window;
    WorkspaceView* m_view = nullptr;
    std::shared_ptr<PaintDrawingTools> m_registry;
    QToolButton* m_edit = nullptr;
    CompareButton* m_overlay = nullptr;
    CompareButton* m_sideBySide = nullptr;
};

TEST_F(CompareButtonTest, HoldingBShowsTheOriginalUntilReleaseAndFocusesTheView)
{
    Zelbor::Testing::BusProbe focus;
    focus.ListenTo(TirvaneInt::IObjectsConnectorID::SET_WORKSPACE_FOCUS);
    QSignalSpy tips(m_overlay, &CompareButton::dragTipsEnabled);

    Key(QEvent::KeyPress);
    EXPECT_EQ(Mode(), PaintTools::ORIGINAL_IMAGE);
    EXPECT_EQ(focus.received, std::vector<bool>{true});
    // While the overlay is held the other compare cannot be started.
    EXPECT_FALSE(m_sideBySide->isEnabled());
    Key(QEvent::KeyRelease);
    EXPECT_EQ(Mode(), EDIT_MODE);
    EXPECT_TRUE(m_sideBySide->isEnabled());
    // One signal comes from the press and one from the release; the release's carries true.
    ASSERT_EQ(tips.count(), 2);
    EXPECT_TRUE(tips.at(1).at(0).toBool());

    // With a modifier, or on a hidden or disabled button, nothing.
    Key(QEvent::KeyPress, Qt::ShiftModifier);
    Key(QEvent::KeyRelease, Qt::ShiftModifier);
    EXPECT_EQ(Mode(), EDIT_MODE);
    // Each function takes true to switch the button off and false to bring it back, so hiding is
    // undone before disabling is tried.
    for (const std::function<void(bool)>& off :
         {std::function<void(bool)>([this](bool on) { m_overlay->setVisible(!on); }),
          std::function<void(bool)>([this](bool on) { m_overlay->setEnabled(!on); })}) {
        off(true);
        Key(QEvent::KeyPress);
        EXPECT_EQ(Mode(), EDIT_MODE);
        // The release is sent although nothing opened, so no key is left down for the next round.
        Key(QEvent::KeyRelease);
        off(false);
    }
    // Three focus messages have arrived by now, though only the first press changed the mode.
    EXPECT_EQ(focus.received.size(), 3u);

    // A new document ends a held compare.
    emit m_overlay->pressed();
    EXPECT_EQ(Mode(), PaintTools::ORIGINAL_IMAGE);
    // Handing over the same controller again is enough to end the compare, and no release is
    // needed.
    m_overlay->SetWorkspaceController(m_controller);
    EXPECT_EQ(Mode(), EDIT_MODE);
    // The hotkey helper is a shared instance that outlives this fixture, so it is told to drop its
    // hotkeys before the next test.
    SpecialHotkeyHelper::Instance().OnDeactivateAllHotkeys();
}

TEST_F(CompareButtonTest, SideBySideEndsOnEveryStopChannelAndOnAnOverlay)
{
    struct Case
    {
        const char* name;
        std::function<void()> stop;
    };
    Zelbor::Testing::BusProbe bus;
    // Builds a function that sends one true on the given channel, with the probe registered as an
    // emitter only for that moment. The channel is captured by value because the returned function
    // outlives the parameter; the leading 2 in the signature is what Qt's SIGNAL macro puts there.
    const auto emitOn = [&bus](const QString& channel) {
        return [&bus, channel] {
            Util::ObjectsConnector::registerEmitter(channel, &bus, "2boolSignal(bool)");
            emit bus.boolSignal(true);
            Util::ObjectsConnector::unregisterEmitter(channel, &bus, "2boolSignal(bool)");
        };
    };
    namespace ID = TirvaneInt::IObjectsConnectorID;
    // The first three cases stop the compare by a message. The last starts the other compare,
    // which unchecks and disables this button until the overlay is released.
    const Case cases[] = {
        {"new document", emitOn(ID::BEFORE_RESET_WORKSPACECONTROLLER)},
        {"session save", emitOn(ID::ABOUT_TO_SAVE_SESSION)},
        {"control used", emitOn(ID::UI_CONTROL_USED)},
        {"overlay pressed",
         [this] {
             emit m_overlay->pressed();
             EXPECT_FALSE(m_sideBySide->isChecked());
             EXPECT_FALSE(m_sideBySide->isEnabled());
             emit m_overlay->released();
         }},
    };
    for (const Case& c : cases) {
        // Each case must end back in the edit mode with the button enabled, because the next one
        // starts from there.
        m_sideBySide->setChecked(true);
        EXPECT_EQ(Mode(), PaintTools::ORIGINAL_SIDE_BY_SIDE) << c.name;
        c.stop();
        EXPECT_FALSE(m_sideBySide->isChecked()) << c.name;
        EXPECT_TRUE(m_sideBySide->isEnabled()) << c.name;
        EXPECT_EQ(Mode(), EDIT_MODE) << c.name;
    }

    // A failed build ends it from the event loop, leaving the restored mode's tool current.
    m_sideBySide->setChecked(true);
    emitOn(ID::COMPARE_TOOL_ERROR_CREATE)();
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return !m_sideBySide->isChecked(); }));
    EXPECT_EQ(Mode(), EDIT_MODE);
    // The mode's name alone would not show that its tool came back; the button tied to it does.
    EXPECT_TRUE(m_edit->isChecked());
}

// Asked for while a tool's work runs on the document, a compare opens nothing then (its drawing tool reads
// the document the work holds): the status says at once that it waits, and once the work has ended it
// opens if it is still asked for, the overlay still held (by mouse or by B), the side-by-side button still
// on. One let go, turned off or ended by another control before the end leaves no compare behind.
TEST_F(CompareButtonTest, ACompareAskedForDuringAToolsWorkOpensAtItsEndOnlyIfStillAskedFor)
{
    namespace ID = TirvaneInt::IObjectsConnectorID;
    // Owned by the window and handed to no button here. The test uses it to see whether work is
    // running and which waiting text is shown.
    auto* queue = new ActionsAfterWork(m_window.get());
    const auto mouse = [this](bool press) {
        if (press)
            QTest::mousePress(m_overlay, Qt::LeftButton);
        else
            QTest::mouseRelease(m_overlay, Qt::LeftButton);
    };
    // One row of the table. An empty end means that no compare may have opened, and the loop
    // checks for that instead of closing one.
    struct Case
    {
        const char* name;
        CompareType type;
        // What the user does while the work runs.
        std::function<void()> ask;
        // The mode shown once the work has ended.
        std::string after;
        // What ends the compare afterwards, when one opened.
        std::function<void()> end;
    };
    // The expected mode also tells whether the request survives: any mode but the edit mode means
    // the compare is still asked for when the work ends. Holding the overlay gives ORIGINAL_IMAGE,
    // while pressing and releasing it during the work gives EDIT_MODE.
    const Case cases[] = {
        {"the overlay held through the work", CompareOverlay, [&] { mouse(true); },
         PaintTools::ORIGINAL_IMAGE, [&] { mouse(false); }},
        {"the overlay let go before the end", CompareOverlay,
         [&] {
             mouse(true);
             mouse(false);
         },
         EDIT_MODE, nullptr},
        {"B held through the work", CompareOverlay, [] { Key(QEvent::KeyPress); }, PaintTools::ORIGINAL_IMAGE,
         [] { Key(QEvent::KeyRelease); }},
        {"B let go before the end", CompareOverlay,
         [] {
             Key(QEvent::KeyPress);
             Key(QEvent::KeyRelease);
         },
         EDIT_MODE, nullptr},
        {"side by side on through the work", CompareSideBySide, [this] { m_sideBySide->click(); },
         PaintTools::ORIGINAL_SIDE_BY_SIDE, [this] { m_sideBySide->click(); }},
        {"side by side turned off before the end", CompareSideBySide,
         [this] {
             m_sideBySide->click();
             m_sideBySide->click();
         },
         EDIT_MODE, nullptr},
        {"side by side ended by another control before the end", CompareSideBySide,
         [this] {
             m_sideBySide->click();
             Zelbor::Testing::BusProbe bus;
             Util::ObjectsConnector::registerEmitter(ID::UI_CONTROL_USED, &bus, "2boolSignal(bool)");
             emit bus.boolSignal(true);
             Util::ObjectsConnector::unregisterEmitter(ID::UI_CONTROL_USED, &bus, "2boolSignal(bool)");
         },
         EDIT_MODE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompareButton* button = c.type == CompareOverlay ? m_overlay : m_sideBySide;
        QSignalSpy announced(button, &CompareButton::compareIsActivated);
        // Declared before the gate, so if an assertion leaves the loop early the gate is destroyed
        // first. An abandoned promise makes its future ready, which lets the blocked work finish.
        DocumentWork work;
        std::promise<void> gate;
        // A shared future can be copied, so the work holds its own handle to the gate.
        const std::shared_future<void> open = gate.get_future().share();
        work.Run([open] { open.wait(); });
        // The request must come while the work is running; otherwise the compare would open at
        // once and the case would prove nothing.
        ASSERT_TRUE(queue->IsWorkBusy());

        c.ask();
        EXPECT_EQ(Mode(), EDIT_MODE) << "nothing opens over the work";
        EXPECT_EQ(announced.count(), 0);
        // For the held overlay this expects the overlay's waiting text; for the one let go early
        // it expects an empty string.
        EXPECT_EQ(queue->ShownText(), c.after != EDIT_MODE ? CompareButton::WaitingText(c.type) : QString())
            << "the sign shows at once, and goes when the compare is no longer asked for";
        EXPECT_EQ(button->IsWaitingForWork(), c.after != EDIT_MODE);
        // A waiting side-by-side button already looks pressed, although the mode is still the edit
        // mode.
        EXPECT_EQ(m_sideBySide->isChecked(), c.after == PaintTools::ORIGINAL_SIDE_BY_SIDE);

        gate.set_value();
        // Both conditions are needed: the work can be over while the action queued behind it has
        // yet to run, and the mode is settled only after that.
        ASSERT_TRUE(WaitFor([&] { return !work.IsBusy() && !queue->IsWaiting(); }));
        EXPECT_EQ(Mode(), c.after);
        EXPECT_FALSE(button->IsWaitingForWork());
        EXPECT_EQ(m_sideBySide->isChecked(), c.after == PaintTools::ORIGINAL_SIDE_BY_SIDE);
        if (c.end) {
            // More than one announcement is accepted, but the first has to be the opening, with
            // true.
            ASSERT_GE(announced.count(), 1);
            EXPECT_TRUE(announced.front().at(0).toBool());
            // Closes the compare so that the checks below, and the next case, find the edit mode
            // again.
            c.end();
        } else {
            EXPECT_EQ(announced.count(), 0) << "nothing opened or ended";
        }
        EXPECT_EQ(Mode(), EDIT_MODE);
        EXPECT_FALSE(m_sideBySide->isChecked());
    }
    // With the work over a compare opens at once again.
    Key(QEvent::KeyPress);
    EXPECT_EQ(Mode(), PaintTools::ORIGINAL_IMAGE);
    Key(QEvent::KeyRelease);
    EXPECT_TRUE(queue->ShownText().isEmpty());
    SpecialHotkeyHelper::Instance().OnDeactivateAllHotkeys();
}

TEST_F(CompareButtonTest, InitializeNeedsBothObjectsAndKnownTypes)
{
    CompareButton button;
    try {
        // The registrator is valid and only the paint tool is empty, so one missing object is
        // enough for the throw.
        button.Initialize(CompareSideBySide, std::weak_ptr<IPaintTool>(), m_registry);
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        // A result of 0 from rfind with position 0 means the message starts with this text;
        // whatever follows it is not checked.
        EXPECT_EQ(
            std::string(e.what()).rfind("paintTool and paintToolRegistrator objects must not be nullptr!", 0),
            0U);
    }
    try {
        // 7 matches no known compare type, and the message has to name the number.
        CompareButton::PaintModeOf(static_cast<CompareType>(7));
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).rfind("paint tool for compare type 7 must exist!", 0), 0U);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
