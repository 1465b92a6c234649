/*
 * Gives the destructors of the preset controller interface and its factory interface one
 * out-of-line definition each, both with default behaviour.
 */
#include <TirvanePresetsUtil/EffectPresets/IEffectPresetController.h>
#include <TirvanePresetsUtil/EffectPresets/IEffectPresetControllerFactory.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

IEffectPresetController::~IEffectPresetController() = default;

IEffectPresetControllerFactory::~IEffectPresetControllerFactory() = default;

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
