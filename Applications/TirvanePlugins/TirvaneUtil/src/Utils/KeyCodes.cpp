#include <TirvaneUtil/Utils/KeyCodes.h>

#include <glog/logging.h>

#include <QKeyEvent>

#include <cstdint>
#include <ios>
#include <unordered_map>

namespace Zelbor {
namespace Tirvane {

namespace {

// The XKB key code (Linux input event code + 8) of each physical key to its Qt key on the US layout.
const std::unordered_map<std::uint32_t, Qt::Key> g_nativeToKeyMapping = {
    // Letters.
    {24, Qt::Key_Q},
    {25, Qt::Key_W},
    {26, Qt::Key_E},
    {27, Qt::Key_R},
    {28, Qt::Key_T},
    {29, Qt::Key_Y},
    {30, Qt::Key_U},
    {31, Qt::Key_I},
    {32, Qt::Key_O},
    {33, Qt::Key_P},
    {38, Qt::Key_A},
    {39, Qt::Key_S},
    {40, Qt::Key_D},
    {41, Qt::Key_F},
    {42, Qt::Key_G},
    {43, Qt::Key_H},
    {44, Qt::Key_J},
    {45, Qt::Key_K},
    {46, Qt::Key_L},
    {52, Qt::Key_Z},
    {53, Qt::Key_X},
    {54, Qt::Key_C},
    {55, Qt::Key_V},
    {56, Qt::Key_B},
    {57, Qt::Key_N},
    {58, Qt::Key_M},
    // Digits of the main block.
    {10, Qt::Key_1},
    {11, Qt::Key_2},
    {12, Qt::Key_3},
    {13, Qt::Key_4},
    {14, Qt::Key_5},
    {15, Qt::Key_6},
    {16, Qt::Key_7},
    {17, Qt::Key_8},
    {18, Qt::Key_9},
    {19, Qt::Key_0},
    // Punctuation.
    {94, Qt::Key_section},
    {21, Qt::Key_Equal},
    {20, Qt::Key_Minus},
    {35, Qt::Key_BracketRight},
    {34, Qt::Key_BracketLeft},
    {48, Qt::Key_Apostrophe},
    {47, Qt::Key_Semicolon},
    {51, Qt::Key_Backslash},
    {59, Qt::Key_Comma},
    {61, Qt::Key_Slash},
    {60, Qt::Key_Period},
    {49, Qt::Key_QuoteLeft},
    // Editing and movement.
    {22, Qt::Key_Backspace},
    {9, Qt::Key_Escape},
    {119, Qt::Key_Delete},
    {110, Qt::Key_Home},
    {115, Qt::Key_End},
    {112, Qt::Key_PageUp},
    {117, Qt::Key_PageDown},
    {113, Qt::Key_Left},
    {114, Qt::Key_Right},
    {116, Qt::Key_Down},
    {111, Qt::Key_Up},
    // Keypad, as the plain character keys.
    {91, Qt::Key_Period},
    {63, Qt::Key_Asterisk},
    {86, Qt::Key_Plus},
    {106, Qt::Key_Slash},
    {82, Qt::Key_Minus},
    {90, Qt::Key_0},
    {79, Qt::Key_7},
    // Function keys.
    {67, Qt::Key_F1},
    {68, Qt::Key_F2},
    {69, Qt::Key_F3},
    {70, Qt::Key_F4},
    {71, Qt::Key_F5},
    {72, Qt::Key_F6},
    {73, Qt::Key_F7},
    {74, Qt::Key_F8},
    {75, Qt::Key_F9},
    {76, Qt::Key_F10},
    {96, Qt::Key_F12},
    {191, Qt::Key_F13},
};

// Cyrillic capital EF, the letter of the A key on the Russian layout.
constexpr int CYRILLIC_EF = 0x424;

}  // namespace

int QtKeyCode(int qtKey, unsigned int nativeKey)
{
    if (nativeKey != 0) {
        const auto found = g_nativeToKeyMapping.find(nativeKey);
        if (found != g_nativeToKeyMapping.end())
            return found->second;
        LOG(ERROR) << "Can't map nativeVirtualKey 0x" << std::hex << nativeKey << " to Qt::Key 0x" << qtKey;
        return qtKey;
    }
    const int key = qtKey == CYRILLIC_EF ? Qt::Key_A : qtKey;
    if (key == Qt::Key_A)
        return key;
    LOG(ERROR) << "Unregistered Qt::Key value for nativeValueKey 0x0: 0x" << std::hex << key;
    return key;
}

bool IsArrowMoveEvent(const QKeyEvent* event)
{
    if (!event)
        return false;
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier;
}

}  // namespace Tirvane
}  // namespace Zelbor
