#pragma once

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// Makes intensity settings from serialized "intensity" nodes.
class TIRVANEPRESETSUTIL_EXPORT IIntensitySettingsFactory
{
public:
    virtual ~IIntensitySettingsFactory();

    // The setting a node describes (possibly null).
    virtual std::unique_ptr<IIntensitySetting> Create(const SP<const RudidUtil::ISerializer>& node) const = 0;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
