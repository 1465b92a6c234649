/*
 * Passes each mouse press to the eventer and then to the stroke brush, whose answer is the one
 * returned. A derived tool that replaces the press handler can still call ReportPress by itself,
 * as DrawingToolClone does.
 */
#include <TirvaneObjectRemove/DrawingTool/DrawingToolSelectionBase.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolEventer.h>

#include <TirvaneUtil/Utils/LoggedCall.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

DrawingToolSelectionBase::DrawingToolSelectionBase(QGraphicsView& view,
                                                   const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrush(view, drawer),
      m_eventer(std::make_unique<TirvaneDrawingTools::DrawingToolEventer>())
{
}

// Defined here because the header only declares DrawingToolEventer, and unique_ptr needs the full
// type to delete it.
DrawingToolSelectionBase::~DrawingToolSelectionBase() = default;

void DrawingToolSelectionBase::ReportPress(QMouseEvent* event)
{
    LoggedCall("The selection under the pointer could not be read",
               [&] { m_eventer->HandleMousePressEvent(m_view, *m_drawer, event); });
}

bool DrawingToolSelectionBase::HandleMousePressEvent(QMouseEvent* event)
{
    ReportPress(event);
    return DrawingToolBaseBrush::HandleMousePressEvent(event);
}

TirvaneDrawingTools::DrawingToolEventer& DrawingToolSelectionBase::GetEventer() const
{
    return *m_eventer;
}

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
