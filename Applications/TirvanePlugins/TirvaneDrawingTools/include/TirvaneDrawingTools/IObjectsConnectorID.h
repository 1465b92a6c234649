#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QString>

// Channel names of the named-signal bus (Util::ObjectsConnector) that the drawing tools define; each
// value equals the constant's name.

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace IObjectsConnectorID {

// A slider gesture of an adjustment panel begins. No arguments.
TIRVANEDRAWINGTOOLS_EXPORT extern const QString DRAWING_TOOLS_EFFECT_CHANGE_STARTED;
// The slider moved: the adjustment to preview through the selection. Arguments: const
// DovizIded::SettingsEffectMaskBlender&.
TIRVANEDRAWINGTOOLS_EXPORT extern const QString DRAWING_TOOLS_EFFECT_CHANGING;
// The slider was released: the adjustment becomes a step. No arguments.
TIRVANEDRAWINGTOOLS_EXPORT extern const QString DRAWING_TOOLS_EFFECT_CHANGE_FINISHED;
// Align the current shape to the picture. Arguments: DovizIded::AlignmentDirection,
// DovizIded::AlignmentValue.
TIRVANEDRAWINGTOOLS_EXPORT extern const QString DRAWING_TOOLS_SET_SHAPE_ALIGNMENT;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
