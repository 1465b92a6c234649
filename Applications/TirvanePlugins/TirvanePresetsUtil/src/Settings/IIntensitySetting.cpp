/*
 * Defines the destructors of the setting interface and of its factory interface out of line, in
 * one place for both.
 */
#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/Settings/IIntensitySettingsFactory.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

IIntensitySetting::~IIntensitySetting() = default;

IIntensitySettingsFactory::~IIntensitySettingsFactory() = default;

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
