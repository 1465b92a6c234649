/*
 * Defines the string identifiers for applying a collage, setting one and sending its statistics;
 * each constant's text equals its own name.
 */
#include <TirvaneCollage/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace IObjectsConnectorID {

const QString APPLY_COLLAGE = QStringLiteral("APPLY_COLLAGE");
const QString SET_COLLAGE = QStringLiteral("SET_COLLAGE");
const QString SEND_STATISTICS_COLLAGE = QStringLiteral("SEND_STATISTICS_COLLAGE");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
