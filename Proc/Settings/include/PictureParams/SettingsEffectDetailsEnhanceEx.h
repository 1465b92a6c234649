#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// The extended details enhancement exists only as an identifier, "EFFECT_DETAILS_EX": no settings class
// is defined for it (the filter presets give it one real-number key, Strength). This holder only
// exports the identifier under the name that the naming rule gives it.
struct PICTUREPARAMS_EXPORT SettingsEffectDetailsEnhanceEx
{
    static const std::string CLASS_ID;

    SettingsEffectDetailsEnhanceEx() = delete;
};

}  // namespace Proc
}  // namespace Zelbor
