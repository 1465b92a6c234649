#include <Testing/LogCapture.h>
#include <TirvaneUtil/Utils/KeyCodes.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QKeyEvent>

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

struct KeyCase
{
    unsigned int native;
    int qtKey;  // what the layout delivered
    int expected;
};

TEST(KeyCodesTest, PhysicalKeysGiveTheirUsLayoutKeyWhateverTheLayout)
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

TEST(KeyCodesTest, UnmappedKeysComeBackWithOneErrorLine)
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

TEST(KeyCodesTest, TheTableHasSeventyEightKeys)
{
    int mapped = 0;
    for (unsigned int native = 1; native < 256; ++native) {  // XKB key codes are 8 to 255
        const ErrorCapture errors;
        QtKeyCode(Qt::Key_unknown, native);
        mapped += errors.Lines().empty() ? 1 : 0;
    }
    EXPECT_EQ(mapped, 78);
}

TEST(KeyCodesTest, ArrowMovesWithoutModifiersOrOnTheKeypadOnly)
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
