#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// Shows the file, selected, in the desktop's file manager, or else opens its folder. When neither the
// file manager nor a handler for folders can be started, a message box over the parent (the program's
// window when the parent is gone by then) tells the user so and names the folder.
TIRVANEUTIL_EXPORT void ShowInFolder(const QString& path, QWidget* parent);

// The text of that message for the folder (rich text).
TIRVANEUTIL_EXPORT QString FolderNotShownText(const QString& folder);

}  // namespace Tirvane
}  // namespace Zelbor
