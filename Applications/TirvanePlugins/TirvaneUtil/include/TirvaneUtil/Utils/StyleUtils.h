#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace Tirvane {
namespace StyleUtils {

// Composes the style sheet of the current theme again through the application's look-and-feel manager and
// applies it when it changed. Libraries loaded after the application started (the tool plug-ins) register
// their theme style sheets only when they load; this brings them into the application's look. Returns
// whether a new style sheet was applied; does nothing without an application object, a look-and-feel
// manager or a current theme.
TIRVANEUTIL_EXPORT bool ApplyLateModuleStyleSheets();

// Installs the translation catalogues that libraries loaded after the application started (the tool
// plug-ins) brought with them: the look-and-feel manager's current locale applied again. Does nothing
// without an application object, a look-and-feel manager or a current locale.
TIRVANEUTIL_EXPORT void ApplyLateModuleTranslations();

// Development aids for the look of the application; nothing of the application calls them.

// Rebuilds the application style sheet of the current theme from the theme style sheets in the
// application's resources (":/resources/themes/<theme>/<module>/", for every module of
// Configuration::GetModuleNames in order) through the look-and-feel manager, applies it and polishes the
// application again. Throws Core::CoreException when no application object runs.
TIRVANEUTIL_EXPORT void ReloadStyleSheet();

// Gives every dialog, when it is first shown, a context menu with "Reload stylesheets". Calling it again
// changes nothing.
TIRVANEUTIL_EXPORT void InstallReloadStylesheetsContextMenuHelper();

}  // namespace StyleUtils
}  // namespace Tirvane
}  // namespace Zelbor
