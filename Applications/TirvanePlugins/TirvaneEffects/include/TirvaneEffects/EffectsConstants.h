#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <MediaCore/Settings/Color.h>

#include <QString>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// Keys of the gallery file and of the stored favourites.
struct TIRVANEEFFECTS_EXPORT EffectsKeys
{
    static const std::string ID;
    static const std::string SERIALIZE_EFFECT_PRESETS_ID;
    static const std::string KEY_POPULAR;
    static const std::string PREVIEW_CROP_POLICY;
    static const std::string PREVIEW_FIT_POLICY;
    static const std::string SERIALIZE_FAVOURITES;
    static const std::string TEXTURES_CONTROLLER;
};

// The colour around a thumbnail that does not fill its tile.
TIRVANEEFFECTS_EXPORT extern const Proc::Color PREVIEW_PADDING_COLOR;

// Group icons: the folder of the small and of the large pictures, then the group's name and ICON_NAME.
TIRVANEEFFECTS_EXPORT extern const QString MINI_ICON_PATH;
TIRVANEEFFECTS_EXPORT extern const QString FULL_ICON_PATH;
TIRVANEEFFECTS_EXPORT extern const QString ICON_NAME;

// The groups the gallery builds itself, before the groups of the file.
namespace SpecialGroups {
TIRVANEEFFECTS_EXPORT extern const std::string ALL_PRESETS;
TIRVANEEFFECTS_EXPORT extern const std::string FAVOURITE_PRESETS;
TIRVANEEFFECTS_EXPORT extern const std::string POPULAR_PRESETS;
}  // namespace SpecialGroups

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
