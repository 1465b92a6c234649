/*
 * Gives three interfaces their destructor bodies, so that each has one definition in the program
 * and the headers need only the declarations.
 */
#include <TirvaneEffects/ModelEffectPreset/IDownloadable.h>
#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPresetGroup.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

IDownloadable::~IDownloadable() = default;
IItemModelEffectPreset::~IItemModelEffectPreset() = default;
IItemModelEffectPresetGroup::~IItemModelEffectPresetGroup() = default;

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
