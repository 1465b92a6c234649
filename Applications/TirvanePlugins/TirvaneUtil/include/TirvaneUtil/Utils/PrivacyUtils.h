#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace Tirvane {
namespace PrivacyUtils {

// The kinds of access the desktop may ask the user for; only ScreenCapture is known.
enum PrivacyType : int
{
    ScreenCapture = 0,
};

// True when the access is missing and has to be requested; false when it is present or for a kind
// other than ScreenCapture. The desktop layer answers; nothing is run.
TIRVANEUTIL_EXPORT bool IsPrivacyAccessGranted(PrivacyType type);

// Asks the desktop for the access: false for another kind or when the user refused, true otherwise.
// Whether it was granted, the next IsPrivacyAccessGranted tells.
TIRVANEUTIL_EXPORT bool RequestPrivacyAccess(PrivacyType type);

}  // namespace PrivacyUtils
}  // namespace Tirvane
}  // namespace Zelbor
