// Held special hotkeys: one activation per hold, modifiers and deactivation, the bus channels and the
// tracking errors.
#include "BusProbe.h"

#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

// Keeps the id and state of each hotkey message from the bus in the order of arrival. It needs
// Q_OBJECT, and the moc file included at the end, because the slot is named to the bus by its text
// signature.
class HeldHotkeyProbe : public QObject
{
    Q_OBJECT

public:
    HeldHotkeyProbe()
    {
        // The leading 1 is what Qt's SLOT macro puts before a slot signature. The rest has to
        // match the name and parameter types of OnOverlay, or the slot is not found.
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::HOTKEY_ACTIVATED, this,
                                                 "1OnOverlay(SpecialHotkeyHelper::HotkeyID, bool)", false);
    }
    std::vector<std::pair<int, bool>> received;

public slots:
    void OnOverlay(SpecialHotkeyHelper::HotkeyID id, bool active) { received.emplace_back(id, active); }
};

namespace {

class SpecialHotkeyHelperTest : public ::testing::Test
{
protected:
    // The helper is one shared instance and throws when a key is tracked twice, so TearDown has to
    // take this tracking back.
    void SetUp() override
    {
        SpecialHotkeyHelper::TrackHotkey(SpecialHotkeyHelper::CompareOverlay, Qt::Key_B);
    }
    void TearDown() override
    {
        // Leave nothing held for other suites.
        SpecialHotkeyHelper::Instance().OnDeactivateAllHotkeys();
        SpecialHotkeyHelper::UnTrackHotkey(SpecialHotkeyHelper::CompareOverlay, Qt::Key_B);
    }
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event can live on the stack because the handler is called directly and not through
        // the event queue.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        SpecialHotkeyHelper::HandlePressEvent(&event);
    }
    static void Release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        SpecialHotkeyHelper::HandleReleaseEvent(&event);
    }

    HeldHotkeyProbe m_probe;
    using Calls = std::vector<std::pair<int, bool>>;
};

TEST_F(SpecialHotkeyHelperTest, AHoldActivatesOnceAndOnlyWithoutModifiers)
{
    // The second press comes while the key is held and adds nothing, C is not tracked, and the
    // second release finds nothing held. That leaves one pair for five events.
    Press(Qt::Key_B);
    Press(Qt::Key_B);
    Press(Qt::Key_C);
    Release(Qt::Key_B);
    Release(Qt::Key_B);
    EXPECT_EQ(m_probe.received, (Calls{{0, true}, {0, false}}));

    m_probe.received.clear();
    Press(Qt::Key_B, Qt::ShiftModifier);
    Release(Qt::Key_B, Qt::ShiftModifier);
    // The press with Control activated nothing, so the plain release after it has nothing to end.
    Press(Qt::Key_B, Qt::ControlModifier);
    Release(Qt::Key_B);
    EXPECT_TRUE(m_probe.received.empty());

    // The release counts whatever modifiers are held by then.
    Press(Qt::Key_B);
    Release(Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(m_probe.received, (Calls{{0, true}, {0, false}}));
}

TEST_F(SpecialHotkeyHelperTest, DeactivationOrAControlUseReleasesOnceAndTheLaterReleaseIsQuiet)
{
    QWidget window;
    window.installEventFilter(&SpecialHotkeyHelper::Instance());
    Zelbor::Testing::BusProbe control;
    control.EmitOn(TirvaneInt::IObjectsConnectorID::UI_CONTROL_USED);

    const std::vector<std::function<void()>> releases = {
        [&] {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&window, &deactivate);
        },
        [&] { emit control.boolSignal(true); },
    };
    for (size_t i = 0; i < releases.size(); ++i) {
        m_probe.received.clear();
        Press(Qt::Key_B);
        // Run twice to show that the hold is released once. The key release after it is silent
        // too, since nothing is held by then.
        releases[i]();
        releases[i]();
        Release(Qt::Key_B);
        EXPECT_EQ(m_probe.received, (Calls{{0, true}, {0, false}})) << "release " << i;
    }
}

TEST_F(SpecialHotkeyHelperTest, TrackingTwiceAndUntrackingAnUnknownKeyThrow)
{
    struct Case
    {
        std::function<void()> call;
        std::string message;
    };
    // 66 and 78 are the Qt codes of the B and N keys. B is tracked by SetUp, N is not tracked at
    // this point.
    const Case cases[] = {
        {[] { SpecialHotkeyHelper::TrackHotkey(SpecialHotkeyHelper::CompareOverlay, Qt::Key_B); },
         "Hotkey key = 66 is alredy tracked with id = 0\n"},
        {[] { SpecialHotkeyHelper::UnTrackHotkey(SpecialHotkeyHelper::CompareOverlay, Qt::Key_N); },
         "Hotkey key = 78 with id = 0 not found\n"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no throw for " << c.message;
        } catch (const std::logic_error& e) {
            // rfind from position 0 tests for a prefix, so what() may carry more text after the
            // message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0U) << e.what();
        }
    }
    // A guard tracks for its lifetime only.
    {
        SpecialHotkeyGuard guard(SpecialHotkeyHelper::CompareOverlay, Qt::Key_N);
        EXPECT_THROW(SpecialHotkeyHelper::TrackHotkey(SpecialHotkeyHelper::CompareOverlay, Qt::Key_N),
                     std::logic_error);
    }
    // Succeeds only if the guard released the key when its block ended.
    EXPECT_NO_THROW(SpecialHotkeyHelper::TrackHotkey(SpecialHotkeyHelper::CompareOverlay, Qt::Key_N));
    SpecialHotkeyHelper::UnTrackHotkey(SpecialHotkeyHelper::CompareOverlay, Qt::Key_N);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

#include "SpecialHotkeyHelperTest.moc"
