/*
 * Gives the selection brush its plus cursor and a cursor fill taken from the drawer's settings
 * colour, while press handling and strokes come from DrawingToolSelectionBase.
 */
#include <TirvaneObjectRemove/DrawingTool/DrawingToolBrush.h>

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

SP<IDrawingTool> DrawingToolBrush::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBrush(view, drawer));
}

DrawingToolBrush::DrawingToolBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolSelectionBase(view, drawer)
{
}

DrawingToolBrush::~DrawingToolBrush() = default;

void DrawingToolBrush::updateCursor()
{
    setTypedCursor(CursorPlus);
}

QColor DrawingToolBrush::GetCursorFillColor() const
{
    // Without a drawer there is no settings colour to convert, so the base tool's fill is used.
    return m_drawer ? Color::toQColor(m_drawer->GetSettingsColor()) : DrawingTool::GetCursorFillColor();
}

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
