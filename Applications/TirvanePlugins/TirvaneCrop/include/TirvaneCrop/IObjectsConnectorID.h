#pragma once

#include <TirvaneCrop/TirvaneCropExport.h>

#include <QString>

// Bus channels between the crop panel and the crop drawing tool; the values equal the names. The frame
// itself travels on TirvaneCropBase::IObjectsConnectorID::CROP_AREA_CHANGED and the crop request on
// CROP_APPLY.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {
namespace IObjectsConnectorID {

// The aspect preset chosen (by the panel) or applied (by the tool). Arguments: Preset.
TIRVANECROP_EXPORT extern const QString CROP_PRESET_CHANGED;
// Keep-ratio switched on or off. Arguments: bool.
TIRVANECROP_EXPORT extern const QString CROP_KEEP_RATIO_CHANGED;
// Turn the frame between landscape and portrait. No arguments.
TIRVANECROP_EXPORT extern const QString CROP_AREA_ROTATE;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
