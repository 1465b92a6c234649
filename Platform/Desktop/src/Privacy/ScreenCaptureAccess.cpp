/*
 * Answers questions about screen-capture access with fixed results, without asking the system; for
 * a type other than ScreenCapture, both type-taking functions return false.
 */
#include <Desktop/Privacy/ScreenCaptureAccess.h>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

bool CheckScreenCaptureAccess()
{
    return true;
}

bool IsPrivacyAccessGranted(PrivacyType type)
{
    if (type != ScreenCapture)
        return false;
    return !CheckScreenCaptureAccess();
}

bool RequestPrivacyAccess(PrivacyType type)
{
    return type == ScreenCapture;
}

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
