#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <QString>

// Bus channels between the background-removal panel and its drawing tools; the values equal the names.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace IObjectsConnectorID {

// A pad colour chosen by the panel. Arguments: QColor.
TIRVANEBACKGROUNDREMOVE_EXPORT extern const QString REMOVE_BACKGROUND_SET_PAD_COLOR;
// Rebuild the object's outline and the grey overlay. No arguments.
TIRVANEBACKGROUNDREMOVE_EXPORT extern const QString REMOVE_BACKGROUND_UPDATE_CONTOUR;
// An edge-tool button was clicked: the edge tool prepares the document. No arguments.
TIRVANEBACKGROUNDREMOVE_EXPORT extern const QString REMOVE_BACKGROUND_READY_FOR_SETUP;
// The contour-smoothing level while it changes (0 to 10). Arguments: int.
TIRVANEBACKGROUNDREMOVE_EXPORT extern const QString REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS;
// The smoothing slider was released: commit the level. No arguments.
TIRVANEBACKGROUNDREMOVE_EXPORT extern const QString REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
