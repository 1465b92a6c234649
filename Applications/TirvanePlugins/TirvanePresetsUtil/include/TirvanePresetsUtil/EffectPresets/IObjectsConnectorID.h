#pragma once

#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// Bus channels of the tools built on the presets library.
namespace IObjectsConnectorID {
TIRVANEPRESETSUTIL_EXPORT extern const QString ACTIVATE_PRESET;  // "EFFECTPRESET_ACTIVATE_PRESET"
TIRVANEPRESETSUTIL_EXPORT extern const QString SETTINGS_ENABLE;  // "EFFECTPRESET_WIDGET_SETTINGS_ENABLE"
TIRVANEPRESETSUTIL_EXPORT extern const QString PRESET_CHANGED;   // "EFFECTPRESET_WIDGET_PRESET_CHANGED"
}  // namespace IObjectsConnectorID

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
