#pragma once

#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// Keys of preset records and of the user data kept for a tool.
namespace EffectPresetKeys {
TIRVANEPRESETSUTIL_EXPORT extern const std::string ID;                   // "id"
TIRVANEPRESETSUTIL_EXPORT extern const std::string IMAGE;                // "image"
TIRVANEPRESETSUTIL_EXPORT extern const std::string POPULAR;              // "popular"
TIRVANEPRESETSUTIL_EXPORT extern const std::string PREVIEW_CROP_POLICY;  // "previewCropPolicy"
TIRVANEPRESETSUTIL_EXPORT extern const std::string PREVIEW_FIT_POLICY;   // "previewFitPolicy"
TIRVANEPRESETSUTIL_EXPORT extern const std::string USER_PRESETS;         // "UserPresets"
TIRVANEPRESETSUTIL_EXPORT extern const std::string FAVOURITES;           // "Favourites"
}  // namespace EffectPresetKeys

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
