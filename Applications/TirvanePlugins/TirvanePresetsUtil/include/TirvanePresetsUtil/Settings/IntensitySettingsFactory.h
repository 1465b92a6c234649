#pragma once

#include <TirvanePresetsUtil/Settings/IIntensitySettingsFactory.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// "type" 1: a blending setting, core range (1, 255) over intensities 1…100; 2: a strict slider; anything
// else (a null node, no "type"): no intensity. The setting then reads the object stored under its class
// id, when there is one; a slider without one is refused (std::invalid_argument), as a slider without a
// range is.
class TIRVANEPRESETSUTIL_EXPORT IntensitySettingsFactory : public IIntensitySettingsFactory
{
public:
    static const std::string KEY_TYPE;

    ~IntensitySettingsFactory() override;

    std::unique_ptr<IIntensitySetting> Create(const SP<const RudidUtil::ISerializer>& node) const override;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
