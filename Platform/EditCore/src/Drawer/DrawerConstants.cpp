/*
 * Defines the string values of the package names and of one custom frame name declared in
 * DrawerConstants. They are std::string objects with static storage, so the static initialiser of
 * another source file can run before they are constructed and must not read them.
 */
#include <EditCore/Drawer/DrawerConstants.h>

namespace Zelbor {
namespace DovizIded {

const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST = "adjust";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_ENHANCE = "autoEnhance";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER = "autoRestorer";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_DENOISE = "deepDenoise";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE = "deepEnhance";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE = "denoise";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS = "effects";
// A real, non-empty name: code testing for no package by empty() would not match it.
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_NONE = "none";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND = "removeBackground";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET = "reset";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH = "retouch";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE = "rotate";
const std::string DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE = "whiteBalance";

// Belongs to custom frames, a separate set from the package names above.
const std::string DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE = "collage";

}  // namespace DovizIded
}  // namespace Zelbor
