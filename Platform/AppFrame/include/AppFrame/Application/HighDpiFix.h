#pragma once

#include <AppFrame/AppFrameExport.h>

namespace Zelbor {
namespace App {

// Turns on Qt's scaling for high-density screens (scaled widgets, high-resolution pixmaps). Scale factors
// are rounded down unless they are within a quarter of the next whole one: a screen of 100 dpi keeps
// factor 1, so that windows keep their size in pixels and pictures stay sharp; 192 dpi gives 2. Takes effect only before the application object exists; called
// later it logs a warning and changes nothing.
APPFRAME_EXPORT void HighDpiFix();

}  // namespace App
}  // namespace Zelbor
