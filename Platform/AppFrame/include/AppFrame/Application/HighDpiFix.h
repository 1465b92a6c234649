#pragma once

#include <AppFrame/AppFrameExport.h>

namespace Zelbor {
namespace App {

// Turns on Qt's scaling for high-density screens (scaled widgets, high-resolution pixmaps, fractional
// scale factors kept as they are). Takes effect only before the application object exists; called
// later it logs a warning and changes nothing.
APPFRAME_EXPORT void HighDpiFix();

}  // namespace App
}  // namespace Zelbor
