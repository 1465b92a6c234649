/*
 * Builds the intensity setting that a serialized node describes. The node's type picks the class,
 * then the object stored under that class's id fills it in. A null node or an unknown type gives
 * the empty setting, so the result is not null.
 */
#include <TirvanePresetsUtil/Settings/IntensitySettingsFactory.h>

#include <TirvanePresetsUtil/Settings/BlendingSetting.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingEmpty.h>
#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

const std::string IntensitySettingsFactory::KEY_TYPE = "type";

IntensitySettingsFactory::~IntensitySettingsFactory() = default;

std::unique_ptr<IIntensitySetting> IntensitySettingsFactory::Create(
    const SP<const RudidUtil::ISerializer>& node) const
{
    std::unique_ptr<IIntensitySetting> setting = std::make_unique<IntensitySettingEmpty>();
    if (!node)
        return setting;
    // A missing type reads as 0.
    switch (node->ReadInt(KEY_TYPE, 0)) {
        case static_cast<int>(IntensitySettingType::Blending):
            // The first pair is the core range, the second the intensity range. Reading can
            // replace the core ends, while 1 to 100 stays.
            setting = std::make_unique<BlendingSetting>(std::make_pair(1, 255), std::make_pair(1, 100));
            break;
        case static_cast<int>(IntensitySettingType::Slider):
            // Strict: an effect missing from the list later throws instead of being passed over.
            setting = std::make_unique<SliderSetting>(true);
            break;
        default:
            break;
    }
    // A slider without its object would have no range (begin = end), which reading refuses.
    if (!node->ReadObject(setting->GetClassId(), *setting) &&
        setting->GetType() == static_cast<int>(IntensitySettingType::Slider))
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument(
            "Slider Setting(effectID: , parameter: " + SliderSetting::CLASS_ID + ") is not valid!")));
    return setting;
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
