/*
 * Turns mouse and arrow-key input on a frame into a selection. The base frame tool does the
 * geometry, m_state decides whether the frame counts and is painted, and SelectFrame converts the
 * rectangle into mask contours. ProcessSelection runs only after the contours are renewed, at the
 * end of a drag or of a key nudge.
 */
#include <TirvaneCopyPaste/DrawingTools/DrawingToolRectangle.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

SP<IDrawingTool> DrawingToolRectangle::Create(QGraphicsView& view, SP<DovizIded::IDovizIdedDrawer> drawer)
{
    return SP<IDrawingTool>(new DrawingToolRectangle(view, drawer));
}

DrawingToolRectangle::DrawingToolRectangle(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolCopy(view, drawer)
{
    SetVisible(false);
    SetFrameArea(QRectF());
    Cleanup();
}

DrawingToolRectangle::~DrawingToolRectangle() = default;

// m_selection is not reset here; it keeps the last rectangle until SelectFrame runs again.
void DrawingToolRectangle::Cleanup()
{
    m_state = Idle;
    SetVisible(false);
    SetFrameArea(QRectF());
    DrawingToolCopy::Cleanup();
}

std::string DrawingToolRectangle::GetTrackToolType() const
{
    return DovizIded::IStatisticsEventHandler::VAL_SELECTON_TOOL_TYPE_FRAME;
}

void DrawingToolRectangle::SelectFrame(const QRect& rect)
{
    m_selection = rect;
    // QRect's right and bottom are the last pixels inside, so 1 is added to pass exclusive edges.
    // A frame at x 10 with width 5 has right 14 and is passed as 10 to 15.
    m_contours = m_drawer->CreateMaskContours(rect.left(), rect.right() + 1, rect.top(), rect.bottom() + 1);
}

bool DrawingToolRectangle::HandleMousePressEvent(QMouseEvent* event)
{
    const AreaPlace place = AreaForMousePosition(event->pos());
    m_areaPlace = place;
    if (event->button() == Qt::RightButton) {
        // Actions are offered only over an existing selection that is not being moved; in other
        // cases 0 is sent. A right press leaves the frame and its state as they were.
        const bool inside = place != AreaOutside && !m_moving && m_contours;
        emit selectedAreaClickedInside(inside ? COPY_CUT_DELETE : MenuActionType(0));
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return true;
    // The old selection must go before the move handler below runs: with the state back at Idle,
    // that call cannot mark a frame as Shown before the press has been accepted.
    if (place == AreaOutside)
        Cleanup();
    m_moving = place == AreaInside;
    HandleMouseMoveEvent(event);
    if (DrawingToolFrame::HandleMousePressEvent(event))
        m_state = place == AreaOutside ? Started : Shown;
    else
        m_state = Idle;
    return true;
}

bool DrawingToolRectangle::HandleMouseMoveEvent(QMouseEvent* event)
{
    const bool handled = DrawingToolFrame::HandleMouseMoveEvent(event);
    // The first move after a press outside turns Started into Shown, which is how a drag is told
    // from a plain click.
    if (m_state != Idle)
        m_state = Shown;
    const QRectF frame = GetFrameAreaF();
    // A frame without area stays hidden, so a purely horizontal or vertical drag shows nothing
    // until it gains a second dimension.
    if (m_state == Shown && frame.width() > 0 && frame.height() > 0)
        SetVisible(true);
    return handled;
}

bool DrawingToolRectangle::HandleMouseReleaseEvent(QMouseEvent* event)
{
    const bool handled = DrawingToolFrame::HandleMouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        // A click without a drag is still Started here and selects the empty rectangle: its left
        // is 0 and its right -1, so SelectFrame passes 0 to 0 on both axes.
        SelectFrame(m_state == Shown ? GetFrameArea() : QRect(QPoint(0, 0), QPoint(-1, -1)));
        m_moving = false;
        ProcessSelection();
    }
    return handled;
}

void DrawingToolRectangle::HandlePaintEvent(QPaintEvent* event, QPaintDevice* device)
{
    if (m_state == Shown)
        DrawingToolFrame::HandlePaintEvent(event, device);
}

bool DrawingToolRectangle::HandleKeyPressEvent(QKeyEvent* event)
{
    if (IsArrowMoveEvent(event)) {
        DrawingToolFrame::HandleKeyPressEvent(event);
        // The contours follow every arrow press, repeats included, while ProcessSelection waits
        // for the key's release.
        if (m_state == Shown)
            SelectFrame(GetFrameArea());
        return true;
    }
    return DrawingToolCopy::HandleKeyPressEvent(event);
}

bool DrawingToolRectangle::HandleKeyReleaseEvent(QKeyEvent* event)
{
    if (IsArrowMoveEvent(event)) {
        // A held key may deliver release events marked as auto-repeat; skipping them processes the
        // selection once, when the key is really let go.
        if (!event->isAutoRepeat())
            ProcessSelection();
        return true;
    }
    return DrawingToolCopy::HandleKeyReleaseEvent(event);
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
