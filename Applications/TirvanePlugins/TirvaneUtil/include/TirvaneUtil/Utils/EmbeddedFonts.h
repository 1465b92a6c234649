#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace Tirvane {

// Registers the display fonts the library carries (listed in its configuration
// "Fonts-utf8-rudid.json") with Qt's font database, so that text shapes use them like installed fonts.
// Only the first call for an application object loads them; a font that cannot be loaded is logged and
// skipped.
// Needs the Qt GUI application.
TIRVANEUTIL_EXPORT void LoadPathForFonts();

}  // namespace Tirvane
}  // namespace Zelbor
