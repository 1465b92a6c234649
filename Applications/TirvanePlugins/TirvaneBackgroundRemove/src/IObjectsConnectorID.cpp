/*
 * Defines the string keys by which emitters and receivers of the background-removal signals are
 * matched on the ObjectsConnector. Both ends have to use the same key, as the refine tool does
 * with REMOVE_BACKGROUND_READY_FOR_SETUP; each key's text repeats its constant's name.
 */
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace IObjectsConnectorID {

const QString REMOVE_BACKGROUND_SET_PAD_COLOR = QStringLiteral("REMOVE_BACKGROUND_SET_PAD_COLOR");
const QString REMOVE_BACKGROUND_UPDATE_CONTOUR = QStringLiteral("REMOVE_BACKGROUND_UPDATE_CONTOUR");
const QString REMOVE_BACKGROUND_READY_FOR_SETUP = QStringLiteral("REMOVE_BACKGROUND_READY_FOR_SETUP");
const QString REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS = QStringLiteral("REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS");
const QString REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED =
    QStringLiteral("REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
