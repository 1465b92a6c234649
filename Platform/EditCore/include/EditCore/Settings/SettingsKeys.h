#pragma once

#include <EditCore/EditCoreExport.h>

#include <string>

namespace Zelbor {
namespace DovizIded {
namespace Settings {

// Parts of preference keys (RudidUtil::Settings::Name joins them) and of session files.
EDITCORE_EXPORT extern const std::string SESSION;
EDITCORE_EXPORT extern const std::string ID;
EDITCORE_EXPORT extern const std::string ID_LIST;
EDITCORE_EXPORT extern const std::string OPEN;
EDITCORE_EXPORT extern const std::string FILE;
EDITCORE_EXPORT extern const std::string FILES;
EDITCORE_EXPORT extern const std::string PATH;
EDITCORE_EXPORT extern const std::string VALUE;
EDITCORE_EXPORT extern const std::string RECENT_PROJECTS;
// The last folders of the open dialogs of the tools.
EDITCORE_EXPORT extern const std::string OPEN_COLLAGE;
EDITCORE_EXPORT extern const std::string OPEN_COPYPASTE;
EDITCORE_EXPORT extern const std::string OPEN_BACKGROUND;
// Window state.
EDITCORE_EXPORT extern const std::string GEOMETRY;
EDITCORE_EXPORT extern const std::string OFFSET_X;
EDITCORE_EXPORT extern const std::string OFFSET_Y;
EDITCORE_EXPORT extern const std::string WIDTH;
EDITCORE_EXPORT extern const std::string HEIGHT;
EDITCORE_EXPORT extern const std::string MAXIMIZED;
EDITCORE_EXPORT extern const std::string FULLSCREEN;
EDITCORE_EXPORT extern const std::string STATE;
// The last folders of the selection files.
EDITCORE_EXPORT extern const std::string OPEN_MASK;
EDITCORE_EXPORT extern const std::string SAVE_MASK;
// The version of the program that wrote a session, in its session settings file.
EDITCORE_EXPORT extern const std::string VERSION_NUMBER;
// The extension of the session settings file, which is named after the session id.
EDITCORE_EXPORT extern const std::string SAVE_PROPERTY_EXTENTION;

}  // namespace Settings
}  // namespace DovizIded
}  // namespace Zelbor
