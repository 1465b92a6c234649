/*
 * Builds an outline from single clicks: the first click starts it, each further one fixes a
 * corner, and between clicks the last segment follows the pointer. It closes when the pointer
 * comes back to the finish area or on a double click. The owner is told of a corner before it is
 * stored, so a refused corner never enters m_points.
 */
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBasePolygon.h>

#include <QGraphicsView>
#include <QLineF>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

// Measured in view pixels, not scene units, so the zoom does not change how near the pointer must
// come.
constexpr int POLYGON_COMPLETION_DISTANCE = 25;

}  // namespace

const char* const DrawingToolBasePolygon::CURSOR = ":/TirvaneUtil/Cursors/polygon.png";

bool DrawingToolBasePolygon::HandleMousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return true;
    const QPointF scene = ToScene(event->pos());
    if (m_idle) {
        if (!CallOwner([&] { HandlePointFirst(Rounded(scene)); }))
            return true;
        ResetPaths(scene);
    } else {
        if (!CallOwner([&] { HandlePoint(Rounded(scene)); }))
            return true;
        // The next free index is the one the moving end already uses: with one corner stored,
        // moves set point 1, and the click fixes point 1 before m_points grows to two.
        if (PathItem* path = GetCurrentPath())
            path->SetPoint(m_points.size(), scene);
    }
    m_idle = false;
    m_points.append(scene);
    m_view.viewport()->update();
    return true;
}

bool DrawingToolBasePolygon::HandleMouseMoveEvent(QMouseEvent* event)
{
    if (m_idle)
        return true;
    const QPointF scene = ToScene(event->pos());
    if (PathItem* path = GetCurrentPath())
        path->SetPoint(m_points.size(), scene);
    // Right after the first click the pointer still lies in the finish area, so at least two
    // corners are required.
    if (m_points.size() > 1 && m_finishArea->CheckPoint(Rounded(scene))) {
        Finish(m_points.first());
        return true;
    }
    m_view.viewport()->update();
    return true;
}

bool DrawingToolBasePolygon::HandleMouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_points.isEmpty())
        return true;
    const QPointF scene = ToScene(event->pos());
    // The point is handed to the owner but not appended, because the outline is closed to its
    // first corner straight away.
    if (!CallOwner([&] { HandlePoint(Rounded(scene)); }))
        return true;
    Finish(m_points.first());
    return true;
}

void DrawingToolBasePolygon::updateCursor()
{
    UpdateCursorWith(CURSOR);
}

bool DrawingToolBasePolygon::CanBeCompleted(const QPointF& point) const
{
    if (m_points.size() < 3)
        return false;
    const QLineF onView(m_view.mapFromScene(m_points.first()), m_view.mapFromScene(point));
    // The length is cut to whole pixels: 24.9 counts as 24 and completes, 25.0 does not.
    return static_cast<int>(onView.length()) < POLYGON_COMPLETION_DISTANCE;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
