/*
 * Specialises the DrawingToolBackground base with a plus cursor whose fill is the colour currently
 * held in the drawer's settings. Create returns the new tool as an IDrawingTool owned by the
 * returned pointer.
 */
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundBrush.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <MediaCore/Settings/Color.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

SP<IDrawingTool> DrawingToolBackgroundBrush::Create(QGraphicsView& view,
                                                    const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBackgroundBrush(view, drawer));
}

DrawingToolBackgroundBrush::DrawingToolBackgroundBrush(QGraphicsView& view,
                                                       const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBackground(view, drawer, true)
{
}

DrawingToolBackgroundBrush::~DrawingToolBackgroundBrush() = default;

void DrawingToolBackgroundBrush::updateCursor()
{
    setTypedCursor(CursorPlus);
}

QColor DrawingToolBackgroundBrush::GetCursorFillColor() const
{
    if (!m_drawer)
        return DrawingToolBackground::GetCursorFillColor();
    // Read from the drawer on each call and not cached, so the fill follows a change of colour.
    // Alpha is passed on too: a settings colour of alpha 127 gives a half-transparent fill.
    const Proc::Color color = m_drawer->GetSettingsColor();
    return QColor(color.r, color.g, color.b, color.a);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
