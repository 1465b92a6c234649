#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrushEffect.h>

#include <QColor>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The base of the adjust tool's drawing tools: the shared brush-effect tool with the adjust tool's red
// brush cursor, whose fill grows more opaque with the brush opacity, and its own clearing of the selection.
// Clearing replaces the current package's adjustment by one that changes nothing, under the same package
// name; the document drops the selection with it in one undoable change.
class TIRVANEADJUST_EXPORT DrawingToolBaseBrushEffect : public TirvaneDrawingTools::DrawingToolBaseBrushEffect
{
    Q_OBJECT

public:
    // The name is not used here.
    DrawingToolBaseBrushEffect(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer,
                               const std::string& name);
    ~DrawingToolBaseBrushEffect() override;

    // Red with alpha opacity * 64 / 255.
    QColor GetCursorFillColor() const override;

public slots:
    // Nothing leaves the slot: a failure is logged and goes out once over THROW.
    void OnClearSelection() override;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
