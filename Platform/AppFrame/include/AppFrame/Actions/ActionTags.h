#pragma once

namespace Zelbor {
namespace App {

// The dynamic properties by which forms mark actions, menus and buttons for the handlers.
struct ActionTags
{
    static constexpr const char* HOTKEY = "hotkeyTag";                 // the hotkey's name
    static constexpr const char* HOTKEY_CONTEXT = "hotkeyContextTag";  // "widget", "window", "application"
    static constexpr const char* LINK = "linkTag";                     // a link key text
    static constexpr const char* PLATFORM = "platformTag";             // "win", "mac", or empty
    static constexpr const char* MAC_ONLY = "macSpecificTag";          // "hide", "hideOther"
    static constexpr const char* LAF_MENU = "lafMenu";                 // "locale", "theme"
};

}  // namespace App
}  // namespace Zelbor
