/*
 * Defines the string keys shared by the code that reads and writes preset records; stored data is
 * matched on their exact text, so changing a value orphans existing entries.
 */
#include <TirvanePresetsUtil/EffectPresets/EffectPresetKeys.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace EffectPresetKeys {

const std::string ID = "id";
const std::string IMAGE = "image";
const std::string POPULAR = "popular";
const std::string PREVIEW_CROP_POLICY = "previewCropPolicy";
const std::string PREVIEW_FIT_POLICY = "previewFitPolicy";
const std::string USER_PRESETS = "UserPresets";
const std::string FAVOURITES = "Favourites";

}  // namespace EffectPresetKeys
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
