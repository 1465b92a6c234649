/*
 * Defines string identifiers whose text equals the constant's name. They are namespace-scope
 * objects, so static initializers in other source files must not rely on them being constructed
 * yet.
 */
#include <TirvaneDrawingTools/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace IObjectsConnectorID {

const QString DRAWING_TOOLS_EFFECT_CHANGE_STARTED = QStringLiteral("DRAWING_TOOLS_EFFECT_CHANGE_STARTED");
const QString DRAWING_TOOLS_EFFECT_CHANGING = QStringLiteral("DRAWING_TOOLS_EFFECT_CHANGING");
const QString DRAWING_TOOLS_EFFECT_CHANGE_FINISHED = QStringLiteral("DRAWING_TOOLS_EFFECT_CHANGE_FINISHED");
const QString DRAWING_TOOLS_SET_SHAPE_ALIGNMENT = QStringLiteral("DRAWING_TOOLS_SET_SHAPE_ALIGNMENT");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
