#pragma once

#include <Desktop/DesktopExport.h>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

// The kinds of access the desktop may ask the user for; only screen capture is known.
enum PrivacyType : int
{
    ScreenCapture = 0,
};

// Whether screen capture is allowed now. Linux desktops grant it to every application: true.
DESKTOP_EXPORT bool CheckScreenCaptureAccess();

// True when the access is missing and has to be requested; false when it is present or for an
// unknown type. Screen capture is always present here, so the answer is false.
DESKTOP_EXPORT bool IsPrivacyAccessGranted(PrivacyType type);

// Asks the user for the access. Nothing needs asking here: nothing is shown, and the answer is true
// for screen capture and false for an unknown type.
DESKTOP_EXPORT bool RequestPrivacyAccess(PrivacyType type);

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
