/*
 * Defines the serialization keys, icon path pieces, padding colour and special group names in one
 * place. They are objects built at program start, in no fixed order relative to other source
 * files, so static initializers elsewhere must not rely on them.
 */
#include <TirvaneEffects/EffectsConstants.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

const std::string EffectsKeys::ID = "id";
const std::string EffectsKeys::SERIALIZE_EFFECT_PRESETS_ID = "id";
const std::string EffectsKeys::KEY_POPULAR = "popular";
const std::string EffectsKeys::PREVIEW_CROP_POLICY = "previewCropPolicy";
const std::string EffectsKeys::PREVIEW_FIT_POLICY = "previewFitPolicy";
const std::string EffectsKeys::SERIALIZE_FAVOURITES = "Favourites";
const std::string EffectsKeys::TEXTURES_CONTROLLER = "textures";

const Proc::Color PREVIEW_PADDING_COLOR(18, 33, 52, 255);

// The folders end with a slash and ICON_NAME begins with one, which leaves room for a bare name
// between them.
const QString MINI_ICON_PATH = QStringLiteral(":/TirvaneEffects/Background/PictureCombobox/Mini/");
const QString FULL_ICON_PATH = QStringLiteral(":/TirvaneEffects/Background/PictureCombobox/DropDown/");
const QString ICON_NAME = QStringLiteral("/normal.png");

namespace SpecialGroups {
const std::string ALL_PRESETS = "All effects";
const std::string FAVOURITE_PRESETS = "Favourite effects";
const std::string POPULAR_PRESETS = "Popular effects";
}  // namespace SpecialGroups

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
