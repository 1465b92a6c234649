/*
 * Gives a drawing tool its default behaviour on a graphics view: handlers that leave events
 * unhandled, mouse tracking, and a cursor showing the brush's outline. For that cursor,
 * setTypedCursor averages the screen's two DPI factors, GetCursorImage takes the drawer's brush
 * and draws or reuses a picture, and the viewport receives the result. The picture and the inputs
 * it was drawn for are kept in CursorState between calls. While the view is in a drag mode,
 * setTypedCursor and UpdateCursorImpl leave the cursor alone.
 */
#include <TirvaneUtil/DrawingTools/DrawingTool.h>

#include <TirvaneUtil/Utils/Helpers.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <QGraphicsView>
#include <QMainWindow>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

// The last picture together with the type, brush and scale it was drawn for, which decide whether
// it can be reused, and the tracking flag that the destructor needs.
struct DrawingTool::CursorState
{
    bool trackingOn = false;
    CursorType lastType = CursorPlain;
    QPixmap picture;
    SP<const DovizIded::SettingsBrush> brush;
    double factor = 0.0;
};

DrawingTool::DrawingTool(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : IDrawingTool(nullptr), m_view(view), m_drawer(drawer), m_cursor(std::make_unique<CursorState>())
{
    // The leading 1 is what Qt's SLOT macro puts before a signature; the text must match the
    // slot's name, as the compiler does not check it.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::SCREEN_DPI_CHANGED, this,
                                             "1OnScreenDpiChanged()", true);
    Util::ObjectsConnector::registerReceiver(
        TirvaneInt::IObjectsConnectorID::BEFORE_RESET_WORKSPACECONTROLLER, this,
        "1OnBeforeResetWorkspaceController()", false);
}

DrawingTool::~DrawingTool()
{
    // The view is only borrowed, so tracking is switched off here only if this tool switched it
    // on.
    if (m_cursor->trackingOn) {
        m_cursor->trackingOn = false;
        m_view.setAttribute(Qt::WA_MouseTracking, false);
        m_view.viewport()->setAttribute(Qt::WA_MouseTracking, false);
        m_view.viewport()->update();
    }
}

void DrawingTool::setActive(bool) {}

bool DrawingTool::HandleLeaveEvent(QEvent*)
{
    return false;
}

bool DrawingTool::HandleKeyReleaseEvent(QKeyEvent*)
{
    return false;
}

bool DrawingTool::HandleContextMenuEvent(QContextMenuEvent*)
{
    return false;
}

void DrawingTool::HandleResetWorkspaceController() {}

QColor DrawingTool::GetCursorFillColor() const
{
    return Qt::transparent;
}

void DrawingTool::SetMouseTracking(bool on)
{
    m_cursor->trackingOn = on;
    m_view.setAttribute(Qt::WA_MouseTracking, on);
    m_view.viewport()->setAttribute(Qt::WA_MouseTracking, on);
    m_view.viewport()->update();
}

SP<const DovizIded::SettingsBrush> DrawingTool::GetSettings() const
{
    SP<const DovizIded::SettingsBrush> brush;
    if (m_drawer)
        brush = m_drawer->GetBrush();
    // A missing drawer and a drawer without a brush end here alike, so callers never get null.
    if (!brush) {
        BOOST_THROW_EXCEPTION(
            AddStack(std::logic_error("Brush is not configured! Settings are not available.")));
    }
    return brush;
}

double DrawingTool::GetScaleFactor() const
{
    // The horizontal scale of the view's transform, 2.0 at double size; it equals the zoom only
    // while the view is not rotated.
    return m_view.transform().m11();
}

bool DrawingTool::DragModeActivated() const
{
    return m_view.dragMode() != QGraphicsView::NoDrag;
}

void DrawingTool::setCursor(Qt::CursorShape shape)
{
    m_view.viewport()->setCursor(shape);
}

QPixmap DrawingTool::GetCursorImage(double scale, CursorType type) const
{
    const SP<const DovizIded::SettingsBrush> brush = GetSettings();
    CursorState& state = *m_cursor;
    // A type of -1 keeps the type used last and skips the reuse test, so the picture is drawn
    // afresh, which also takes in a changed view zoom.
    if (static_cast<int>(type) != -1) {
        if (type == state.lastType && state.brush && *state.brush == *brush &&
            std::abs(state.factor - scale) <= 1e-5)
            return state.picture.copy();
        state.lastType = type;
    }
    state.brush = brush;
    state.factor = scale;

    // Brush size in screen pixels: size 400 at zoom 4 and scale 1 gives 1600, which a view of 1200
    // by 800 cuts to 1200.
    long side = std::lround(brush->GetSize() * GetScaleFactor() * scale);
    // A brush far larger than the view would make a huge picture on every change: the outline is never
    // wider than the view.
    const long viewSide = std::lround(std::max(m_view.width(), m_view.height()) * scale);
    // A view without size sets no cap; otherwise it would shrink the outline to nothing.
    if (viewSide > 0)
        side = std::min(side, viewSide);
    const int c = static_cast<int>(std::max(side, 0L));

    QPixmap picture(c, c);
    picture.fill(Qt::transparent);
    if (c > 0) {
        QPainter painter(&picture);
        painter.setBrush(QBrush(GetCursorFillColor(), Qt::SolidPattern));
        const int l = c - 1;
        const int softness = brush->GetSoftness();
        if (softness > 0) {
            // Radius of the inner ring, smaller for a softer brush. With c = 101 and softness 40,
            // l is 100, d = 0.6 * 50 = 30 and m = 50 - 30 = 20, so the ring runs from 20 to 80,
            // centred. Softness 100 gives d = 0.
            const int d = static_cast<int>(std::lround((1.0 - softness / 100.0) * (l * 0.5)));
            const int m = l / 2 - d;
            painter.setPen(Qt::white);
            painter.drawEllipse(d == 0 ? QRect(m - 1, m - 1, 0, 0)
                                       : QRect(m - 1, m - 1, 2 * d + 2, 2 * d + 2));
            painter.setPen(Qt::black);
            painter.drawEllipse(QRect(m, m, 2 * d, 2 * d));
        }
        // A white ring just inside a black one keeps the outline visible on dark and on light
        // pictures.
        painter.setPen(Qt::white);
        painter.drawEllipse(QRect(1, 1, c - 3, c - 3));
        painter.setPen(Qt::black);
        painter.drawEllipse(QRect(0, 0, c - 1, c - 1));
        const int h = l / 2;
        // Asks lastType, not type, because type may be -1. Plus gets both strokes, minus only the
        // horizontal one; their length does not depend on the brush size.
        if (state.lastType == CursorPlus || state.lastType == CursorMinus)
            painter.drawLine(h - 4, h, h + 4, h);
        if (state.lastType == CursorPlus)
            painter.drawLine(h, h - 4, h, h + 4);
    }
    state.picture = picture;
    return picture.copy();
}

void DrawingTool::setTypedCursor(CursorType type)
{
    if (DragModeActivated())
        return;
    const QPointF factors = GetDpiFactor(GetMainWindow());
    // One scale serves both directions: factors 1.0 and 1.5 give 1.25.
    const QPixmap picture = GetCursorImage((factors.x() + factors.y()) / 2.0, type);
    // A hot spot of -1, -1 makes Qt use the centre of the picture, where the brush acts.
    m_view.viewport()->setCursor(
        QCursor(picture.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation), -1, -1));
}

void DrawingTool::UpdateCursorImpl(const QCursor& cursor)
{
    if (DragModeActivated())
        return;
    // A cursor without a pixmap is a plain shape, which has nothing to scale.
    if (cursor.pixmap().isNull()) {
        m_view.viewport()->setCursor(cursor);
        return;
    }
    const QPixmap scaled = Scale(cursor.pixmap(), GetDpiFactor(GetMainWindow()));
    m_view.viewport()->setCursor(QCursor(scaled, cursor.hotSpot().x(), cursor.hotSpot().y()));
}

void DrawingTool::OnScreenDpiChanged()
{
    updateCursor();
}

void DrawingTool::OnBeforeResetWorkspaceController()
{
    HandleResetWorkspaceController();
}

}  // namespace Tirvane
}  // namespace Zelbor
