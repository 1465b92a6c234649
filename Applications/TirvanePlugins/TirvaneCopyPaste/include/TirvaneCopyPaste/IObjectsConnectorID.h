#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <QString>

// Bus channels among the copy-and-paste tool's own objects; the values equal the names.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {
namespace IObjectsConnectorID {

// The panel has the pending pasted image applied into the picture. No arguments.
TIRVANECOPYPASTE_EXPORT extern const QString PASTE_IMAGE_APPLIED;
// The paste tool has applied the pending pasted image into the picture as the current step. int: the step
// before the image was pasted, where one undo of the apply returns.
TIRVANECOPYPASTE_EXPORT extern const QString PASTE_IMAGE_BAKED;
// The panel drops the pending pasted image. No arguments.
TIRVANECOPYPASTE_EXPORT extern const QString PASTE_IMAGE_CANCELED;
// The panel has the selection tools drop their selection. No arguments.
TIRVANECOPYPASTE_EXPORT extern const QString RESET_SELECTION;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
