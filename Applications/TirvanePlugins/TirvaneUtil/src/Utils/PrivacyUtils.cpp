/*
 * Checks and requests access for screen capture alone; for another type the && stops at the
 * comparison, so the answer is false without asking the platform.
 */
#include <TirvaneUtil/Utils/PrivacyUtils.h>

#include <Desktop/Privacy/ScreenCaptureAccess.h>

namespace Zelbor {
namespace Tirvane {
namespace PrivacyUtils {

bool IsPrivacyAccessGranted(PrivacyType type)
{
    return type == ScreenCapture && Platforms::IsPrivacyAccessGranted(Platforms::ScreenCapture);
}

bool RequestPrivacyAccess(PrivacyType type)
{
    return type == ScreenCapture && Platforms::RequestPrivacyAccess(Platforms::ScreenCapture);
}

}  // namespace PrivacyUtils
}  // namespace Tirvane
}  // namespace Zelbor
