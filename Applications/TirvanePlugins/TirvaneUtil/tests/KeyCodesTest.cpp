#include <Testing/LogCapture.h>
#include <TirvaneUtil/Utils/KeyCodes.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QString>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Error lines logged while it exists.
class ErrorCapture : public Testing::LogCapture
{
public:
    std::vector<std::string> Lines() const { return LogCapture::Lines(google::GLOG_ERROR); }
};

// XKB key codes are Linux input event codes plus 8.
constexpr unsigned int Xkb(unsigned int eventCode)
{
    return eventCode + 8;
}

// Each case starts with no miss reported yet: the other suites of the process press keys too (the
// compare button's B, for one), and a miss is logged once per process.
class KeyCodesTest : public ::testing::Test
{
protected:
    void SetUp() override { ForgetReportedKeyMisses(); }
};

struct KeyCase
{
    unsigned int native;
    int qtKey;  // what the layout delivered
    int expected;
};

TEST_F(KeyCodesTest, PhysicalKeysGiveTheirUsLayoutKeyWhateverTheLayout)
{
    const std::vector<KeyCase> cases = {
        {Xkb(30), 0x424, Qt::Key_A},           // KEY_A on a Russian layout (EF)
        {Xkb(16), Qt::Key_A, Qt::Key_Q},       // KEY_Q on a French layout (A)
        {Xkb(44), Qt::Key_Y, Qt::Key_Z},       // KEY_Z on a German layout (Y)
        {Xkb(7), Qt::Key_section, Qt::Key_6},  // KEY_6 on a layout with another character there
        {Xkb(6), Qt::Key_5, Qt::Key_5},        // KEY_5
        {Xkb(41), Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
        {Xkb(86), Qt::Key_Less, Qt::Key_section},  // KEY_102ND, the extra ISO key
        {Xkb(111), Qt::Key_Delete, Qt::Key_Delete},
        {Xkb(105), Qt::Key_Left, Qt::Key_Left},
        {Xkb(82), Qt::Key_Insert, Qt::Key_0},     // KEY_KP0 without Num Lock
        {Xkb(71), Qt::Key_Home, Qt::Key_7},       // KEY_KP7
        {Xkb(98), Qt::Key_Slash, Qt::Key_Slash},  // KEY_KPSLASH
        {Xkb(59), Qt::Key_F1, Qt::Key_F1},
        {Xkb(88), Qt::Key_F12, Qt::Key_F12},
        {Xkb(183), Qt::Key_F13, Qt::Key_F13},
        {0, 0x424, Qt::Key_A},  // no physical key known, Cyrillic EF
        {0, Qt::Key_A, Qt::Key_A},
    };
    const ErrorCapture errors;
    for (const KeyCase& c : cases)
        EXPECT_EQ(QtKeyCode(c.qtKey, c.native), c.expected) << "native " << c.native;
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(KeyCodesTest, UnmappedKeysComeBackWithOneErrorLine)
{
    struct Unmapped
    {
        unsigned int native;
        int qtKey;
        std::string line;
    };
    const std::vector<Unmapped> cases = {
        {0x24, Qt::Key_Return, "Can't map nativeVirtualKey 0x24 to Qt::Key 0x1000004"},  // KEY_ENTER
        {Xkb(57), Qt::Key_Space, "Can't map nativeVirtualKey 0x41 to Qt::Key 0x20"},
        {Xkb(87), Qt::Key_F11, "Can't map nativeVirtualKey 0x5f to Qt::Key 0x100003a"},
        {0, Qt::Key_B, "Unregistered Qt::Key value for nativeValueKey 0x0: 0x42"},
    };
    for (const Unmapped& c : cases) {
        const ErrorCapture errors;
        EXPECT_EQ(QtKeyCode(c.qtKey, c.native), c.qtKey);
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(KeyCodesTest, TheTableHasSeventyEightKeys)
{
    int mapped = 0;
    for (unsigned int native = 1; native < 256; ++native) {  // XKB key codes are 8 to 255
        const ErrorCapture errors;
        QtKeyCode(Qt::Key_unknown, native);
        mapped += errors.Lines().empty() ? 1 : 0;
    }
    EXPECT_EQ(mapped, 78);
}

// X11 keysyms as QKeyEvent::nativeVirtualKey() reports them on the xcb and Wayland platforms, with the
// XKB key code of the physical key.
struct KeysymCase
{
    const char* what;
    int qtKey;
    unsigned int keysym;
    unsigned int keycode;
    int expected;
};

TEST_F(KeyCodesTest, X11KeysymsMapWithoutAMiss)
{
    const std::vector<KeysymCase> cases = {
        {"left Ctrl", Qt::Key_Control, 0xffe3, Xkb(29), Qt::Key_Control},
        {"right Ctrl", Qt::Key_Control, 0xffe4, Xkb(97), Qt::Key_Control},
        {"left Shift", Qt::Key_Shift, 0xffe1, Xkb(42), Qt::Key_Shift},
        {"Alt", Qt::Key_Alt, 0xffe9, Xkb(56), Qt::Key_Alt},
        {"AltGr", Qt::Key_AltGr, 0xfe03, Xkb(100), Qt::Key_AltGr},
        {"Super", Qt::Key_Super_L, 0xffeb, Xkb(125), Qt::Key_Super_L},
        {"space", Qt::Key_Space, 0x20, Xkb(57), Qt::Key_Space},
        {"a", Qt::Key_A, 0x61, Xkb(30), Qt::Key_A},
        {"A with Shift", Qt::Key_A, 0x41, Xkb(30), Qt::Key_A},
        {"z", Qt::Key_Z, 0x7a, Xkb(44), Qt::Key_Z},
        {"a on the Q key of a French layout", Qt::Key_A, 0x61, Xkb(16), Qt::Key_A},
        {"=", Qt::Key_Equal, 0x3d, Xkb(13), Qt::Key_Equal},
        {"+ typed with Shift", Qt::Key_Plus, 0x2b, Xkb(13), Qt::Key_Plus},
        {"-", Qt::Key_Minus, 0x2d, Xkb(12), Qt::Key_Minus},
        {"[", Qt::Key_BracketLeft, 0x5b, Xkb(26), Qt::Key_BracketLeft},
        {"~", Qt::Key_AsciiTilde, 0x7e, Xkb(41), Qt::Key_AsciiTilde},
        {"Return", Qt::Key_Return, 0xff0d, Xkb(28), Qt::Key_Return},
        {"Tab", Qt::Key_Tab, 0xff09, Xkb(15), Qt::Key_Tab},
        {"Escape", Qt::Key_Escape, 0xff1b, Xkb(1), Qt::Key_Escape},
        {"Delete", Qt::Key_Delete, 0xffff, Xkb(111), Qt::Key_Delete},
        {"Left", Qt::Key_Left, 0xff51, Xkb(105), Qt::Key_Left},
        {"Page Down", Qt::Key_PageDown, 0xff56, Xkb(109), Qt::Key_PageDown},
        {"F1", Qt::Key_F1, 0xffbe, Xkb(59), Qt::Key_F1},
        {"F11", Qt::Key_F11, 0xffc8, Xkb(87), Qt::Key_F11},
        {"F12", Qt::Key_F12, 0xffc9, Xkb(88), Qt::Key_F12},
        {"keypad +", Qt::Key_Plus, 0xffab, Xkb(78), Qt::Key_Plus},
        {"keypad -", Qt::Key_Minus, 0xffad, Xkb(74), Qt::Key_Minus},
        {"keypad 7 with Num Lock", Qt::Key_7, 0xffb7, Xkb(71), Qt::Key_7},
        {"keypad 7 without Num Lock", Qt::Key_Home, 0xff95, Xkb(71), Qt::Key_Home},
        {"keypad Enter", Qt::Key_Enter, 0xff8d, Xkb(96), Qt::Key_Enter},
        // Letters of other scripts count by their physical key.
        {"Cyrillic EF on the A key", 0x424, 0x6c6, Xkb(30), Qt::Key_A},
        {"Greek alpha on the A key", 0x391, 0x7e1, Xkb(30), Qt::Key_A},
        {"e acute on the 2 key of a French layout", 0xc9, 0xe9, Xkb(3), Qt::Key_2},
        // Nothing native known: as for the key-code table.
        {"no native codes, Cyrillic EF", 0x424, 0, 0, Qt::Key_A},
    };
    const ErrorCapture errors;
    for (const KeysymCase& c : cases)
        EXPECT_EQ(QtKeyCodeFromKeysym(c.qtKey, c.keysym, c.keycode), c.expected) << c.what;
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(KeyCodesTest, AMissIsLoggedOncePerKey)
{
    const auto misses = [](const std::function<int()>& press, int times) {
        const ErrorCapture errors;
        for (int i = 0; i < times; ++i)
            press();
        return errors.Lines();
    };
    // XF86AudioRaiseVolume on its own key: neither keysym nor key code is known.
    EXPECT_EQ(misses([] { return QtKeyCodeFromKeysym(Qt::Key_VolumeUp, 0x1008ff13, Xkb(115)); }, 3),
              std::vector<std::string>{"Can't map nativeVirtualKey 0x1008ff13 to Qt::Key 0x1000072"});
    EXPECT_EQ(QtKeyCodeFromKeysym(Qt::Key_VolumeUp, 0x1008ff13, Xkb(115)), Qt::Key_VolumeUp);
    EXPECT_EQ(misses([] { return QtKeyCode(Qt::Key_Launch0, Xkb(140)); }, 4),
              std::vector<std::string>{"Can't map nativeVirtualKey 0x94 to Qt::Key 0x10000a2"});
    EXPECT_EQ(misses([] { return QtKeyCode(Qt::Key_Launch1, 0); }, 2),
              std::vector<std::string>{"Unregistered Qt::Key value for nativeValueKey 0x0: 0x10000a3"});
    // Another key of the same code is a miss of its own.
    EXPECT_EQ(misses([] { return QtKeyCode(Qt::Key_Launch2, Xkb(140)); }, 2).size(), 1u);
}

// The event form reads the native code the platform reports.
TEST_F(KeyCodesTest, EventsAreReadAsTheirPlatformReportsThem)
{
    struct EventCase
    {
        const char* platform;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        unsigned int scanCode;
        unsigned int virtualKey;
        int expected;
    };
    const std::vector<EventCase> cases = {
        {"xcb", Qt::Key_Control, Qt::ControlModifier, Xkb(29), 0xffe3, Qt::Key_Control},
        {"xcb", Qt::Key_Space, Qt::NoModifier, Xkb(57), 0x20, Qt::Key_Space},
        {"xcb", 0x424, Qt::ControlModifier, Xkb(30), 0x6c6, Qt::Key_A},
        {"xcb", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, Xkb(78), 0xffab, Qt::Key_Plus},
        {"wayland", Qt::Key_Shift, Qt::ShiftModifier, Xkb(42), 0xffe1, Qt::Key_Shift},
        // Elsewhere the scan code is looked up in the key-code table.
        {"offscreen", Qt::Key_Y, Qt::NoModifier, Xkb(44), 0, Qt::Key_Z},
        {"offscreen", 0x424, Qt::NoModifier, 0, 0, Qt::Key_A},
    };
    const ErrorCapture errors;
    for (const EventCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, c.virtualKey, 0);
        EXPECT_EQ(QtKeyCode(event, QString::fromLatin1(c.platform)), c.expected)
            << c.platform << " " << std::hex << c.qtKey;
    }
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(KeyCodesTest, ArrowMovesWithoutModifiersOrOnTheKeypadOnly)
{
    struct ArrowCase
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    };
    const std::vector<ArrowCase> cases = {
        {Qt::Key_Left, Qt::NoModifier, true},
        {Qt::Key_Down, Qt::KeypadModifier, true},
        {Qt::Key_Up, Qt::ShiftModifier, false},
        {Qt::Key_Right, Qt::KeypadModifier | Qt::ControlModifier, false},
        {Qt::Key_Right, Qt::AltModifier, false},
        {Qt::Key_Home, Qt::NoModifier, false},
    };
    for (const ArrowCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(IsArrowMoveEvent(&event), c.moves) << std::hex << c.key << " " << c.modifiers;
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
