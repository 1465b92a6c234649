#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <string>

namespace Zelbor {
namespace App {
class ISettingsManager;
}  // namespace App
namespace DovizIded {
class ShapeInfoBase;
}  // namespace DovizIded
namespace Tirvane {

// The settings a user confirmed for a gallery preset, kept in the preferences store as the record's text.

// Puts the settings remembered under key over the preset's record and makes it a new shape (identifier
// -1). Nothing remembered leaves the record as it is. A text that cannot be read back is dropped from the
// store and the record stays the untouched preset (identifier -1): half of a record was never confirmed.
TIRVANEUTIL_EXPORT void ReadRememberedPreset(App::ISettingsManager& store, const std::string& key,
                                             DovizIded::ShapeInfoBase& record);
// Remembers the record under key, as a new shape (identifier -1).
TIRVANEUTIL_EXPORT void RememberPreset(App::ISettingsManager& store, const std::string& key,
                                       const DovizIded::ShapeInfoBase& record);

}  // namespace Tirvane
}  // namespace Zelbor
