#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLasso.h>

#include <QGraphicsView>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

const char* const DrawingToolBaseLasso::CURSOR = ":/TirvaneUtil/Cursors/lasso.png";

bool DrawingToolBaseLasso::HandleMousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_points.isEmpty())
        return true;
    const QPointF scene = ToScene(event->pos());
    if (!CallOwner([&] { HandlePointFirst(Rounded(scene)); }))
        return true;
    m_points.append(scene);
    ResetPaths(scene);
    m_view.viewport()->update();
    m_idle = false;
    m_dragged = false;
    return true;
}

bool DrawingToolBaseLasso::HandleMouseMoveEvent(QMouseEvent* event)
{
    if (m_idle || m_points.isEmpty())
        return true;
    const QPointF scene = ToScene(event->pos());
    if (!CallOwner([&] { HandlePoint(Rounded(scene)); }))
        return true;
    m_points.append(scene);
    m_dragged = m_dragged || (event->buttons() & Qt::LeftButton) != 0;
    if (PathItem* path = GetCurrentPath())
        path->AddPoint(Rounded(scene));
    m_view.viewport()->update();
    if (m_finishArea->CheckPoint(Rounded(scene)))
        Finish(m_points.first());
    return true;
}

bool DrawingToolBaseLasso::HandleMouseReleaseEvent(QMouseEvent* event)
{
    // A click (press and release in place) starts an outline that follows the pointer; letting go after a
    // drag closes the outline back to its start, as Return does.
    if (event->button() != Qt::LeftButton || m_idle || !m_dragged || m_points.size() < 3)
        return true;
    Finish(m_points.first());
    return true;
}

void DrawingToolBaseLasso::updateCursor()
{
    UpdateCursorWith(CURSOR);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
