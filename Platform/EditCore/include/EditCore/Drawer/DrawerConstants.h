#pragma once

#include <EditCore/EditCoreExport.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The names of the document's effect packages and custom frames. The drawer interface takes these as its
// own constants; every name is distinct.
class EDITCORE_EXPORT DrawerConstants
{
public:
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_ENHANCE;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_DENOISE;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
    // No package: a selection of packages ignores it.
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_NONE;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND;
    // The steps that return the document to an earlier step.
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE;
    static const std::string VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE;

    // The custom frame of the collage canvas.
    static const std::string VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE;
};

}  // namespace DovizIded
}  // namespace Zelbor
