/*
 * Defines shared string constants in one place, so that code using them spells a name the same
 * way; no two of the strings are equal.
 */
#include <EditCore/Settings/SettingsKeys.h>

namespace Zelbor {
namespace DovizIded {
namespace Settings {

// These strings may be built during program start-up, so static initialisers in other source files
// must not count on them being ready.
const std::string SESSION = "Session";
const std::string ID = "Id";
const std::string ID_LIST = "IdList";
const std::string OPEN = "Open";
const std::string FILE = "File";
const std::string FILES = "Files";
const std::string PATH = "Path";
const std::string VALUE = "Value";
const std::string RECENT_PROJECTS = "RecentProjects";
const std::string OPEN_COLLAGE = "OpenCollage";
const std::string OPEN_COPYPASTE = "OpenCopyPaste";
const std::string OPEN_BACKGROUND = "OpenBackground";
const std::string GEOMETRY = "Geometry";
const std::string OFFSET_X = "OffsetX";
const std::string OFFSET_Y = "OffsetY";
const std::string WIDTH = "Width";
const std::string HEIGHT = "Height";
const std::string MAXIMIZED = "Maximized";
const std::string FULLSCREEN = "FullScreen";
const std::string STATE = "State";
const std::string OPEN_MASK = "OpenMask";
const std::string SAVE_MASK = "SaveMask";
const std::string VERSION_NUMBER = "VersionNumber";
// Unlike the names above, this one starts with a dot.
const std::string SAVE_PROPERTY_EXTENTION = ".settings";

}  // namespace Settings
}  // namespace DovizIded
}  // namespace Zelbor
