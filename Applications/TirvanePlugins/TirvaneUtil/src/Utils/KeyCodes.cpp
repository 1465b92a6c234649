#include <TirvaneUtil/Utils/KeyCodes.h>

#include <glog/logging.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include <cstdint>
#include <ios>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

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

// The keysyms of the keys whose meaning does not depend on the layout, and of the Latin characters.
std::unordered_map<std::uint32_t, Qt::Key> MakeKeysymMapping()
{
    std::unordered_map<std::uint32_t, Qt::Key> mapping;
    // Printable ASCII: the keysym is the character, Qt keys are the upper-case character.
    for (std::uint32_t keysym = 0x20; keysym <= 0x7e; ++keysym) {
        const std::uint32_t upper = keysym >= 'a' && keysym <= 'z' ? keysym - ('a' - 'A') : keysym;
        mapping.emplace(keysym, static_cast<Qt::Key>(upper));
    }
    // F1 (0xffbe) to F35 (0xffe0) run in the same order as Qt's function keys.
    for (std::uint32_t n = 0; n < 35; ++n)
        mapping.emplace(0xffbe + n, static_cast<Qt::Key>(Qt::Key_F1 + n));
    // Keypad digits, as the plain digit keys.
    for (std::uint32_t n = 0; n < 10; ++n)
        mapping.emplace(0xffb0 + n, static_cast<Qt::Key>(Qt::Key_0 + n));
    const std::pair<std::uint32_t, Qt::Key> named[] = {
        // Modifiers and locks.
        {0xffe1, Qt::Key_Shift},
        {0xffe2, Qt::Key_Shift},
        {0xffe3, Qt::Key_Control},
        {0xffe4, Qt::Key_Control},
        {0xffe5, Qt::Key_CapsLock},
        {0xffe6, Qt::Key_CapsLock},
        {0xffe7, Qt::Key_Meta},
        {0xffe8, Qt::Key_Meta},
        {0xffe9, Qt::Key_Alt},
        {0xffea, Qt::Key_Alt},
        {0xffeb, Qt::Key_Super_L},
        {0xffec, Qt::Key_Super_R},
        {0xffed, Qt::Key_Hyper_L},
        {0xffee, Qt::Key_Hyper_R},
        {0xfe03, Qt::Key_AltGr},
        {0xff7e, Qt::Key_Mode_switch},
        {0xff7f, Qt::Key_NumLock},
        {0xff14, Qt::Key_ScrollLock},
        // Editing and movement.
        {0xff08, Qt::Key_Backspace},
        {0xff09, Qt::Key_Tab},
        {0xfe20, Qt::Key_Backtab},
        {0xff0d, Qt::Key_Return},
        {0xff13, Qt::Key_Pause},
        {0xff1b, Qt::Key_Escape},
        {0xffff, Qt::Key_Delete},
        {0xff50, Qt::Key_Home},
        {0xff51, Qt::Key_Left},
        {0xff52, Qt::Key_Up},
        {0xff53, Qt::Key_Right},
        {0xff54, Qt::Key_Down},
        {0xff55, Qt::Key_PageUp},
        {0xff56, Qt::Key_PageDown},
        {0xff57, Qt::Key_End},
        {0xff61, Qt::Key_Print},
        {0xff63, Qt::Key_Insert},
        {0xff67, Qt::Key_Menu},
        // Keypad, as the plain character and movement keys.
        {0xff80, Qt::Key_Space},
        {0xff89, Qt::Key_Tab},
        {0xff8d, Qt::Key_Enter},
        {0xff95, Qt::Key_Home},
        {0xff96, Qt::Key_Left},
        {0xff97, Qt::Key_Up},
        {0xff98, Qt::Key_Right},
        {0xff99, Qt::Key_Down},
        {0xff9a, Qt::Key_PageUp},
        {0xff9b, Qt::Key_PageDown},
        {0xff9c, Qt::Key_End},
        {0xff9d, Qt::Key_Clear},
        {0xff9e, Qt::Key_Insert},
        {0xff9f, Qt::Key_Delete},
        {0xffaa, Qt::Key_Asterisk},
        {0xffab, Qt::Key_Plus},
        {0xffac, Qt::Key_Comma},
        {0xffad, Qt::Key_Minus},
        {0xffae, Qt::Key_Period},
        {0xffaf, Qt::Key_Slash},
        {0xffbd, Qt::Key_Equal},
    };
    for (const auto& [keysym, key] : named)
        mapping.emplace(keysym, key);
    return mapping;
}

const std::unordered_map<std::uint32_t, Qt::Key> g_keysymToKeyMapping = MakeKeysymMapping();

// Cyrillic capital EF, the letter of the A key on the Russian layout.
constexpr int CYRILLIC_EF = 0x424;

// The keys that could not be mapped and were reported: each once, not at every press.
struct ReportedKeyMisses
{
    std::mutex mutex;
    std::set<std::pair<unsigned int, int>> keys;
};

ReportedKeyMisses& KeyMissesReported()
{
    static ReportedKeyMisses reported;
    return reported;
}

bool FirstMiss(unsigned int nativeKey, int qtKey)
{
    ReportedKeyMisses& reported = KeyMissesReported();
    const std::lock_guard<std::mutex> lock(reported.mutex);
    return reported.keys.emplace(nativeKey, qtKey).second;
}

void ReportUnmapped(unsigned int nativeKey, int qtKey)
{
    if (FirstMiss(nativeKey, qtKey))
        LOG(ERROR) << "Can't map nativeVirtualKey 0x" << std::hex << nativeKey << " to Qt::Key 0x" << qtKey;
}

// Platforms whose key events carry the XKB keysym as native virtual key and the XKB key code as
// native scan code.
bool DeliversKeysyms(const QString& platformName)
{
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"));
}

}  // namespace

void ForgetReportedKeyMisses()
{
    ReportedKeyMisses& reported = KeyMissesReported();
    const std::lock_guard<std::mutex> lock(reported.mutex);
    reported.keys.clear();
}

int QtKeyCode(int qtKey, unsigned int nativeKey)
{
    if (nativeKey != 0) {
        const auto found = g_nativeToKeyMapping.find(nativeKey);
        if (found != g_nativeToKeyMapping.end())
            return found->second;
        ReportUnmapped(nativeKey, qtKey);
        return qtKey;
    }
    const int key = qtKey == CYRILLIC_EF ? Qt::Key_A : qtKey;
    if (key == Qt::Key_A)
        return key;
    if (FirstMiss(0, key))
        LOG(ERROR) << "Unregistered Qt::Key value for nativeValueKey 0x0: 0x" << std::hex << key;
    return key;
}

int QtKeyCodeFromKeysym(int qtKey, unsigned int keysym, unsigned int keycode)
{
    if (keysym == 0 && keycode == 0)
        return QtKeyCode(qtKey, 0);
    const auto bySymbol = g_keysymToKeyMapping.find(keysym);
    if (bySymbol != g_keysymToKeyMapping.end())
        return bySymbol->second;
    const auto byPosition = g_nativeToKeyMapping.find(keycode);
    if (byPosition != g_nativeToKeyMapping.end())
        return byPosition->second;
    ReportUnmapped(keysym, qtKey);
    return qtKey;
}

int QtKeyCode(const QKeyEvent& event, const QString& platformName)
{
    if (DeliversKeysyms(platformName))
        return QtKeyCodeFromKeysym(event.key(), event.nativeVirtualKey(), event.nativeScanCode());
    return QtKeyCode(event.key(), event.nativeScanCode());
}

int QtKeyCode(const QKeyEvent* event)
{
    if (!event)
        return Qt::Key_unknown;
    return QtKeyCode(*event, QGuiApplication::platformName());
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
