/*
 * Builds model file paths from a folder and a name.
 */
#include <PictureParams/BaseSettingsNeural.h>

#include "SettingsClassMacros.h"

namespace Zelbor {
namespace Proc {

PICTUREPARAMS_SETTINGS_CLASS(BaseSettingsNeural, "BASE_NEURAL")
PICTUREPARAMS_SETTINGS_IS_EQUAL(BaseSettingsNeural)

std::string BaseSettingsNeural::GetModelPath(const std::string& name) const
{
    // With modelPath "m", name "a" gives "m/a.dat".
    return modelPath + "/" + name + ".dat";
}

}  // namespace Proc
}  // namespace Zelbor
