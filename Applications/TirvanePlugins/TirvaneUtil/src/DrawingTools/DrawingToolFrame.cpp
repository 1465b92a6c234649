/*
 * Lets the user draw, move and resize a rectangle over an image in a graphics view. Two scene
 * points hold the exact frame, and m_frameRect is their rounded, ordered copy; after an edit,
 * Changed refreshes that copy and reports the area through OnAreaChangedInternal. A left press
 * picks create, move or resize from AreaForMousePosition, mouse moves then carry out that state,
 * and the release returns to idle. Mouse moves and resizes go through CorrectMove and DoResize,
 * which hold the frame to the image, while painting and the cursor read the same points and state.
 */
#include <TirvaneUtil/DrawingTools/DrawingToolFrame.h>

#include <TirvaneUtil/Utils/KeyCodes.h>

#include <QCursor>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace Tirvane {

namespace DrawingToolFrameDetail {

// Rounds halves upward, also for negative values.
QPoint RoundUp(const QPointF& point)
{
    return QPoint(static_cast<int>(std::floor(point.x() + 0.5)),
                  static_cast<int>(std::floor(point.y() + 0.5)));
}

int Manhattan(const QPointF& a, const QPointF& b)
{
    return static_cast<int>(std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()));
}

// Inclusive at both ends; a and b may come in either order.
bool Between(int value, int a, int b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// The four side tests tell DoResize whether the mouse holds the edge that ran past the border: a
// held edge stops there, while other overruns can be solved by sliding the frame back.
bool OnLeftSide(DrawingToolFrame::AreaPlace a)
{
    return a == DrawingToolFrame::AreaTopLeft || a == DrawingToolFrame::AreaBottomLeft ||
           a == DrawingToolFrame::AreaLeft;
}
bool OnRightSide(DrawingToolFrame::AreaPlace a)
{
    return a == DrawingToolFrame::AreaTopRight || a == DrawingToolFrame::AreaRight ||
           a == DrawingToolFrame::AreaBottomRight;
}
bool OnTopSide(DrawingToolFrame::AreaPlace a)
{
    return a == DrawingToolFrame::AreaTopLeft || a == DrawingToolFrame::AreaTop ||
           a == DrawingToolFrame::AreaTopRight;
}
bool OnBottomSide(DrawingToolFrame::AreaPlace a)
{
    return a == DrawingToolFrame::AreaBottomRight || a == DrawingToolFrame::AreaBottom ||
           a == DrawingToolFrame::AreaBottomLeft;
}

// Qt counts dash lengths in pen widths, so width 4 with dash 2.5 and width 2 with dash 5 share the
// same period of 20 pixels.
QPen DashedPen(const QColor& color, qreal width, qreal dash)
{
    QPen pen(color, width, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setDashPattern({dash, dash});
    return pen;
}

}  // namespace DrawingToolFrameDetail

const QString DrawingToolFrame::MOVE_CURSOR = QStringLiteral(":/TirvaneUtil/Cursors/move.png");

DrawingToolFrame::DrawingToolFrame(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingTool(view, drawer)
{
    // Moves without a pressed button are needed too: in the idle state HandleMouseMoveEvent does
    // nothing but refresh the cursor.
    SetMouseTracking(true);
}

DrawingToolFrame::~DrawingToolFrame()
{
    // Only schedules an update, so the viewport is redrawn later, when this frame no longer takes
    // part.
    Repaint();
}

// Without a drawer the size stays 0 x 0, so GetImageRect is empty and a new frame cannot be
// started by a press.
QSize DrawingToolFrame::ImageSize() const
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (m_drawer)
        m_drawer->GetImageSize(-1, width, height);
    return QSize(width, height);
}

void DrawingToolFrame::UpdateFrameRect()
{
    // A QRect built from two points includes both, so points 0, 0 and 100, 50 give 101 x 51. Code
    // that reads m_frameRect relies on its bottomRight() being the rounded second point;
    // GetFrameArea takes the extra pixel off again.
    m_frameRect = QRect(QPoint(qRound(m_firstPoint.x()), qRound(m_firstPoint.y())),
                        QPoint(qRound(m_secondPoint.x()), qRound(m_secondPoint.y())))
                      .normalized();
}

void DrawingToolFrame::Changed()
{
    // Must come before the report, because GetFrameArea reads m_frameRect.
    UpdateFrameRect();
    OnAreaChangedInternal(GetFrameArea());
}

void DrawingToolFrame::Repaint()
{
    if (m_view.viewport())
        m_view.viewport()->update();
}

void DrawingToolFrame::OnFramePaintStartedInternal() {}

void DrawingToolFrame::OnAreaChangedInternal(const QRect&) {}

void DrawingToolFrame::Cleanup() {}

void DrawingToolFrame::cancelDrawing()
{
    Cleanup();
}

// Takes the area as given: it is neither held to the image nor fitted to the locked ratio, so the
// caller has to pass one that suits both.
void DrawingToolFrame::SetFrameArea(const QRectF& area)
{
    m_firstPoint = area.topLeft();
    m_secondPoint = area.topLeft() + QPointF(area.width(), area.height());
    Changed();
    Repaint();
}

// The area in whole pixels: 101 x 51 in m_frameRect becomes 100 x 50. A side of 1 stays 1, so a
// frame without extent still reports one pixel.
QRect DrawingToolFrame::GetFrameArea() const
{
    QRect area = m_frameRect;
    if (area.width() > 1)
        area.setRight(area.right() - 1);
    if (area.height() > 1)
        area.setBottom(area.bottom() - 1);
    return area;
}

// The exact area, without rounding or the extra pixel of m_frameRect. It is normalized because the
// second point may lie left of or above the first while a frame is being drawn.
QRectF DrawingToolFrame::GetFrameAreaF() const
{
    return QRectF(m_firstPoint,
                  QSizeF(m_secondPoint.x() - m_firstPoint.x(), m_secondPoint.y() - m_firstPoint.y()))
        .normalized();
}

QRectF DrawingToolFrame::GetImageRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(ImageSize()));
}

void DrawingToolFrame::SetSecondPoint(const QPointF& point)
{
    m_secondPoint = point;
    Changed();
}

void DrawingToolFrame::SetState(State state)
{
    // Set before updateCursor, which picks the cursor from m_state.
    m_state = state;
    Repaint();
    updateCursor();
}

DrawingToolFrame::State DrawingToolFrame::GetState() const
{
    return m_state;
}

// A hidden frame has no handles: AreaForMousePosition then answers AreaOutside everywhere, so a
// press on the image starts a new frame.
void DrawingToolFrame::SetVisible(bool visible)
{
    m_visible = visible;
    updateCursor();
}

bool DrawingToolFrame::IsVisible() const
{
    return m_visible;
}

QPointF DrawingToolFrame::GetFirstPoint() const
{
    return m_firstPoint;
}

QPointF DrawingToolFrame::GetSecondPoint() const
{
    return m_secondPoint;
}

// Shown at the next cursor update, wherever a press would start a new frame and while one is being
// drawn.
void DrawingToolFrame::SetFrameCursor(const QCursor& cursor)
{
    m_frameCursor = cursor;
}

void DrawingToolFrame::SetShadeColor(const QColor& color)
{
    m_shadeColor = color;
}

// Locking takes the ratio from the current frame, so 300 x 200 gives 1.5. Unlocking leaves the
// last value in place.
void DrawingToolFrame::UpdateKeepRatio(bool keep)
{
    m_keepRatio = keep;
    if (!keep)
        return;
    // A frame with an empty side has no usable ratio, and dividing by its height could be a
    // division by zero, so 1 is used instead.
    const QRectF area = GetFrameAreaF();
    m_keepRatioValue =
        area.width() == 0 || area.height() == 0 ? 1.0f : static_cast<float>(area.width() / area.height());
}

bool DrawingToolFrame::IsKeepRatio() const
{
    return m_keepRatio;
}

float DrawingToolFrame::GetKeepRatioValue() const
{
    return m_keepRatioValue;
}

// Does not reshape the frame; the value counts from the next resize on. It must not be zero, since
// DoResize, ChangeAreaInternal and RotateFrameInternal divide by it.
void DrawingToolFrame::SetKeepRatioValue(float ratio)
{
    m_keepRatioValue = ratio;
}

// Expects p in viewport coordinates, so the grab distances below are screen pixels and stay the
// same at any zoom.
DrawingToolFrame::AreaPlace DrawingToolFrame::AreaForMousePosition(const QPoint& p) const
{
    using namespace DrawingToolFrameDetail;
    if (!m_visible)
        return AreaOutside;
    const QRect r = m_view.mapFromScene(GetFrameAreaF()).boundingRect();
    const bool inside = r.contains(p);
    const QPointF a = m_view.mapFromScene(QPointF(m_frameRect.topLeft()));
    const QPointF b = m_view.mapFromScene(QPointF(m_frameRect.bottomRight()));
    const std::pair<QPointF, AreaPlace> corners[] = {{{a.x(), a.y()}, AreaTopLeft},
                                                     {{b.x(), a.y()}, AreaTopRight},
                                                     {{b.x(), b.y()}, AreaBottomRight},
                                                     {{a.x(), b.y()}, AreaBottomLeft}};
    for (const auto& [corner, place] : corners) {
        // Corners are tested before edges, as both match near a corner. A point 3 right and 3 down
        // of the top left has distance 6 and takes the corner; 4 right and 3 down has 7 and falls
        // through to the top edge.
        if (Manhattan(corner, p) < 7)
            return place;
    }
    const int x1 = r.left();
    const int y1 = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();
    if (std::abs(y1 - p.y()) < 5 && Between(p.x(), x1, x2))
        return AreaTop;
    if (std::abs(x2 - p.x()) < 5 && Between(p.y(), y1, y2))
        return AreaRight;
    if (std::abs(y2 - p.y()) < 5 && Between(p.x(), x1, x2))
        return AreaBottom;
    if (std::abs(x1 - p.x()) < 5 && Between(p.y(), y1, y2))
        return AreaLeft;
    return inside ? AreaInside : AreaOutside;
}

// Gives the corner that moves with a handle when the ratio is locked. A side handle also moves one
// neighbouring edge in DoResize, for example the right edge with AreaTop, hence the top right
// corner here. Other places give -1, -1.
QPoint DrawingToolFrame::CornerPointForPlace(AreaPlace place) const
{
    const QPoint a = m_view.mapFromScene(QPointF(m_frameRect.topLeft()));
    const QPoint b = m_view.mapFromScene(QPointF(m_frameRect.bottomRight()));
    switch (place) {
        case AreaTopLeft:
        case AreaLeft:
            return a;
        case AreaTop:
        case AreaTopRight:
            return QPoint(b.x(), a.y());
        case AreaRight:
        case AreaBottomRight:
            return b;
        case AreaBottom:
        case AreaBottomLeft:
            return QPoint(a.x(), b.y());
        default:
            return QPoint(-1, -1);
    }
}

void DrawingToolFrame::StartFrame(const QPointF& s)
{
    // Runs while the points still describe the previous frame.
    OnFramePaintStartedInternal();
    m_firstPoint = s;
    m_secondPoint = s;
    Changed();
    m_state = StateCreate;
    Repaint();
    updateCursor();
}

bool DrawingToolFrame::HandleMousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return true;
    const QPoint p = DrawingToolFrameDetail::RoundUp(event->localPos());
    const QPointF s = m_view.mapToScene(p);
    if (m_state != StateIdle)
        return true;
    const AreaPlace area = AreaForMousePosition(p);
    switch (area) {
        case AreaInside: {
            const QRectF frame = GetFrameAreaF();
            const QSize image = ImageSize();
            // A frame as large as the image has no room to move, so a press inside it begins a new
            // one.
            if (std::floor(frame.width() + 0.5) == image.width() &&
                std::floor(frame.height() + 0.5) == image.height()) {
                StartFrame(s);
            } else {
                m_state = StateMove;
                Repaint();
                updateCursor();
                m_pressPoint = s;
            }
            break;
        }
        case AreaOutside:
            // False leaves a press beside the image unhandled. A new frame has to begin on the
            // image, because only its second point is clamped later.
            if (!GetImageRect().contains(s))
                return false;
            StartFrame(s);
            break;
        default:
            m_pressPoint = s;
            m_pressedArea = area;
            m_state = StateResize;
            Repaint();
            updateCursor();
            break;
    }
    return true;
}

bool DrawingToolFrame::HandleMouseMoveEvent(QMouseEvent* event)
{
    const QPointF s = m_view.mapToScene(DrawingToolFrameDetail::RoundUp(event->localPos()));
    switch (m_state) {
        case StateCreate: {
            const QSize image = ImageSize();
            // The upper limits are the image's width and height themselves, not the last pixel, so
            // the frame can reach the far border.
            m_secondPoint = QPointF(std::clamp<qreal>(s.x(), 0, image.width()),
                                    std::clamp<qreal>(s.y(), 0, image.height()));
            Changed();
            Repaint();
            break;
        }
        case StateMove:
            CorrectMove(GetFrameAreaF().translated(s - m_pressPoint));
            // The next delta counts from here; without this step the whole distance since the
            // press would be added again on every move.
            m_pressPoint = s;
            break;
        case StateResize:
            DoResize(s - m_pressPoint, true);
            m_pressPoint = s;
            break;
        default:
            break;
    }
    updateCursor();
    return true;
}

bool DrawingToolFrame::HandleMouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_state = StateIdle;
        Repaint();
        updateCursor();
        // A frame drawn from 80, 60 to 20, 10 has its points the wrong way round. They are put in
        // order here so that GetFirstPoint is the top left; m_frameRect is normalized already and
        // needs no refresh.
        const QPointF first(std::min(m_firstPoint.x(), m_secondPoint.x()),
                            std::min(m_firstPoint.y(), m_secondPoint.y()));
        const QPointF second(std::max(m_firstPoint.x(), m_secondPoint.x()),
                             std::max(m_firstPoint.y(), m_secondPoint.y()));
        m_firstPoint = first;
        m_secondPoint = second;
    }
    return true;
}

bool DrawingToolFrame::HandleMouseDoubleClickEvent(QMouseEvent*)
{
    return false;
}

// Moves the frame without changing its size.
void DrawingToolFrame::CorrectMove(const QRectF& area)
{
    const QSize image = ImageSize();
    QRectF r = area;
    const QRectF u = r.united(GetImageRect());
    // The union with the image shows how far the frame sticks out on each side. With an image 100
    // wide and a frame from 70 to 120, the union ends at 120, the shift is -20 and the frame lands
    // on 50 to 100.
    const QPointF shift = QPointF(-std::min<qreal>(0, u.left()), -std::min<qreal>(0, u.top())) -
                          QPointF(std::max<qreal>(0, u.right() - image.width()),
                                  std::max<qreal>(0, u.bottom() - image.height()));
    if (!shift.isNull())
        r.translate(shift);
    m_firstPoint = r.topLeft();
    m_secondPoint = r.bottomRight();
    Changed();
    Repaint();
}

// Moves the edges that belong to m_pressedArea, which must be set beforehand. First the delta is
// spread over the edges, then inversion is stopped, then the result is held to the image, and only
// at the end are the points written and reported once.
void DrawingToolFrame::DoResize(const QPointF& delta, bool fromMouse)
{
    using namespace DrawingToolFrameDetail;
    const AreaPlace a = m_pressedArea;
    const bool k = m_keepRatio;
    const double q = m_keepRatioValue;
    const QSize image = ImageSize();
    const double W = image.width();
    const double H = image.height();
    double dx = delta.x();
    double dy = delta.y();

    // Under a locked ratio the mouse drives one axis and the other follows: dy from dx for the
    // left and right handles, dx from dy for the rest. With q 2, dragging the top right corner by
    // dy -5 gives dx 10, so the frame grows by 10 x 5. ChangeAreaInternal has already applied the
    // ratio, hence the test of fromMouse.
    if (k && fromMouse) {
        if (a == AreaLeft || a == AreaRight) {
            dy = dx / q;
        } else {
            const double s = (a == AreaTopLeft || a == AreaBottomRight) ? 1.0 : -1.0;
            dx = s * q * dy;
        }
    }

    // Distance each edge moves, positive to the right and down: the width changes by R - L, the
    // height by B - T. A locked side handle moves a second edge too, which keeps the opposite
    // corner in place.
    double L = 0, T = 0, R = 0, B = 0;
    switch (a) {
        case AreaTopLeft:
            L = dx;
            T = dy;
            break;
        case AreaTop:
            T = dy;
            R = k ? dx : 0;
            break;
        case AreaTopRight:
            T = dy;
            R = dx;
            break;
        case AreaRight:
            R = dx;
            B = k ? dy : 0;
            break;
        case AreaBottomRight:
            R = dx;
            B = dy;
            break;
        case AreaBottom:
            L = k ? dx : 0;
            B = dy;
            break;
        case AreaBottomLeft:
            L = dx;
            B = dy;
            break;
        case AreaLeft:
            L = dx;
            T = k ? dy : 0;
            break;
        default:
            break;
    }

    const QRectF r = GetFrameAreaF();
    // No inversion: an edge dragged past the opposite one stops there.
    if (r.width() - L + R < 0) {
        if (L != 0) {
            // With a width of 50, an L of 70 is cut to 50 and leaves a width of 0. The matching
            // vertical edge is then recomputed from the cut value to keep the ratio.
            L = r.width();
            if (k) {
                if (T != 0)
                    T = r.width() / q;
                else
                    B = -r.width() / q;
            }
        } else {
            R = -r.width();
            if (k) {
                if (B != 0)
                    B = R / q;
                else
                    T = -R / q;
            }
        }
    }
    if (r.height() - T + B < 0) {
        if (T != 0) {
            T = r.height();
            if (k) {
                if (L != 0)
                    L = q * r.height();
                else
                    R = -q * r.height();
            }
        } else {
            B = -r.height();
            if (k) {
                if (R != 0)
                    R = q * B;
                else
                    L = -q * B;
            }
        }
    }

    // Inside the image: a dragged edge stops at the border, a frame pushed past it slides back.
    const double w = r.width() + R - L;
    double h = r.height() + B - T;
    const bool fitsW = w <= W;
    const bool fitsH = h <= H;
    // Sliding can only help a size that fits the image. With a locked ratio both sides must fit,
    // because cutting one also changes the other.
    const bool shiftH = fitsW && (fitsH || !k);
    const bool shiftV = fitsH && (fitsW || !k);
    double sx = 0;
    double sy = 0;
    const double x = r.x() + L;
    if (x < 0) {
        if (shiftH && !(fromMouse && OnLeftSide(a))) {
            sx = -x;
        } else {
            L = -r.x();
            if (k) {
                if (T != 0)
                    T = L / q;
                else
                    B = -L / q;
            }
        }
    } else if (x + w > W) {
        // Take an image 100 wide, a frame from 40 to 90, an unlocked ratio and R = 30. A mouse
        // drag of the right edge is cut to R = 10, while ChangeAreaInternal gets sx = -20 and ends
        // at 20 to 100.
        if (shiftH && !(fromMouse && OnRightSide(a))) {
            sx = W - (x + w);
        } else {
            R = W - (r.x() + r.width());
            if (k) {
                if (B != 0)
                    B = R / q;
                else
                    T = -R / q;
            }
        }
    }
    // Measured again, as a cut at the left or right border may have changed T or B through the
    // ratio.
    h = r.height() + B - T;
    const double y = r.y() + T;
    if (y < 0) {
        if (shiftV && !(fromMouse && OnTopSide(a))) {
            sy = -y;
        } else {
            T = -r.y();
            if (k) {
                if (L != 0)
                    L = q * T;
                else
                    R = -q * T;
            }
        }
    } else if (y + h > H) {
        if (shiftV && !(fromMouse && OnBottomSide(a))) {
            sy = H - (y + h);
        } else {
            B = H - (r.y() + r.height());
            if (k) {
                if (R != 0)
                    R = q * B;
                else
                    L = -q * B;
            }
        }
    }

    QRectF n(r.x() + L, r.y() + T, r.width() + R - L, r.height() + B - T);
    // The shifts were measured before the later cuts, so a frame that already lies within the
    // image is left where it is.
    if ((sx != 0 || sy != 0) && !GetImageRect().contains(n))
        n.translate(sx, sy);
    m_firstPoint = n.topLeft();
    m_secondPoint = n.bottomRight();
    Changed();
    Repaint();
}

// Places the frame at the area's top left, then lets DoResize bring it to size from the bottom
// right corner. A QRect's bottomRight() is its last pixel, so with an unlocked ratio 100 x 50 at
// 0, 0 first gives the points 0, 0 and 99, 49, and the delta of 1, 1 makes up the rest.
void DrawingToolFrame::ChangeAreaInternal(const QRect& area)
{
    m_pressedArea = AreaBottomRight;
    // An area with an empty side does not move the frame; it only resizes the current one.
    if (area.width() != 0 && area.height() != 0) {
        m_firstPoint = area.topLeft();
        m_secondPoint = area.bottomRight();
        // Changed() would report the area here before it is fitted to the image; DoResize does
        // that at the end.
        UpdateFrameRect();
    }
    const QSize image = ImageSize();
    int w = area.width();
    int h = area.height();
    if (m_keepRatio) {
        const double q = m_keepRatioValue;
        // The height leads when there is one, otherwise the width. With ratio 2, a height of 80
        // asks for a width of 160; on an image 100 wide that becomes 100 x 50.
        if (h != 0) {
            w = static_cast<int>(h * q);
            if (w > image.width()) {
                w = image.width();
                h = static_cast<int>(image.width() / q);
            }
        } else {
            h = static_cast<int>(w / q);
            if (h > image.height()) {
                h = image.height();
                w = static_cast<int>(image.height() * q);
            }
        }
    }
    const QRectF current = GetFrameAreaF();
    // A side still zero here keeps its current length. Passing false stops the ratio from being
    // applied twice and lets a frame that fits slide back from the border instead of being cut.
    DoResize(QPointF(w != 0 ? w - current.width() : 0, h != 0 ? h - current.height() : 0), false);
}

// Swaps the sides around the centre and inverts the ratio, which happens even while the ratio is
// unlocked. A result too large for the image is shrunk by the ratio, or cut at the borders without
// one; CorrectMove then settles the position.
void DrawingToolFrame::RotateFrameInternal()
{
    m_keepRatioValue = 1.0f / m_keepRatioValue;
    const double q = m_keepRatioValue;
    const QSize image = ImageSize();
    const QRectF frame = GetFrameAreaF();
    QRectF r(0, 0, frame.height(), frame.width());
    r.moveCenter(frame.center());
    if (r.width() > image.width()) {
        if (m_keepRatio) {
            // setX moves only the left edge and so changes the width, which is why the width is
            // set after it. The same goes for setY and setHeight below.
            r.setX(0);
            r.setWidth(image.width());
            r.setHeight(image.width() / q);
        } else {
            r.setLeft(std::max<qreal>(0, r.left()));
            r.setRight(std::min<qreal>(image.width(), r.right()));
        }
    }
    // Tested after the width was handled: shrinking further by height only makes the frame
    // narrower, so it still fits across.
    if (r.height() > image.height()) {
        if (m_keepRatio) {
            r.setY(0);
            r.setHeight(image.height());
            r.setWidth(image.height() * q);
        } else {
            r.setTop(std::max<qreal>(0, r.top()));
            r.setBottom(std::min<qreal>(image.height(), r.bottom()));
        }
    }
    CorrectMove(r);
}

void DrawingToolFrame::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    using namespace DrawingToolFrameDetail;
    if (!m_visible || !device)
        return;
    const QPoint a = m_view.mapFromScene(QPointF(m_frameRect.topLeft()));
    const QPoint b = m_view.mapFromScene(QPointF(m_frameRect.bottomRight()));
    // The second point lies one past the last pixel, so points at 0 and 100 paint from 0 to 99 at
    // scale 1.
    const QRect v(a, QPoint(b.x() - 1, b.y() - 1));
    if (v.width() < 0 || v.height() < 0)
        return;
    QPainter painter(device);
    // The clip leaves out the frame itself, so only its surroundings are shaded. While a frame is
    // being drawn the whole picture stays clear.
    if (m_state != StateCreate) {
        const QRect viewport = m_view.viewport()->rect();
        painter.setClipRegion(QRegion(viewport).subtracted(QRegion(v)));
        painter.fillRect(viewport, m_shadeColor);
        painter.setClipping(false);
    }
    // The light dashes go over wider dark ones of the same period, so the border shows on bright
    // and dark pictures alike.
    painter.setPen(DashedPen(QColor(0, 0, 0, 255), 4, 2.5));
    painter.drawRect(v);
    painter.setPen(DashedPen(QColor(210, 210, 210, 255), 2, 5));
    painter.drawRect(v);

    // Corner arms are 10 pixels long at most and shrink with a small frame: at 8 pixels across
    // they are 6.
    const int lx = std::min(b.x() - a.x() - 2, 10);
    const int ly = std::min(b.y() - a.y() - 2, 10);
    const struct
    {
        QPoint corner;
        int sx, sy;
    } corners[] = {{{a.x() + 1, a.y() + 1}, 1, 1},
                   {{b.x() - 1, a.y() + 1}, -1, 1},
                   {{b.x() - 1, b.y() - 1}, -1, -1},
                   {{a.x() + 1, b.y() - 1}, 1, -1}};
    // Dark strokes for all corners come first, so the light ones lie on top and keep a dark rim of
    // one pixel.
    for (const auto& [pen, width] :
         {std::pair<QColor, int>{QColor(0, 0, 0, 255), 6}, {QColor(210, 210, 210, 255), 4}}) {
        painter.setPen(QPen(pen, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (const auto& c : corners) {
            painter.drawLine(c.corner, c.corner + QPoint(c.sx * lx, 0));
            painter.drawLine(c.corner, c.corner + QPoint(0, c.sy * ly));
        }
    }
}

void DrawingToolFrame::updateCursor()
{
    if (DragModeActivated())
        return;
    // Asks for the pointer's global position because updateCursor also runs without a mouse event,
    // for example from SetState and SetVisible.
    SetCursorForMousePosition(m_view.viewport()->mapFromGlobal(QCursor::pos()));
}

void DrawingToolFrame::SetCursorForMousePosition(const QPoint& p)
{
    const QCursor move(QPixmap(MOVE_CURSOR), 16, 16);
    switch (m_state) {
        case StateCreate:
            UpdateCursorImpl(m_frameCursor);
            return;
        case StateMove:
            UpdateCursorImpl(move);
            return;
        default:
            break;
    }
    // During a resize the cursor stays with the pressed handle, even when the pointer leaves it
    // because the edge stopped at the border.
    AreaPlace area = m_state == StateResize ? m_pressedArea : AreaForMousePosition(p);
    // An idle frame without extent would otherwise show a resize cursor near its single point.
    if (m_state == StateIdle && qFuzzyCompare(m_firstPoint.x(), m_secondPoint.x()) &&
        qFuzzyCompare(m_firstPoint.y(), m_secondPoint.y()))
        area = AreaOutside;
    switch (area) {
        case AreaOutside:
            UpdateCursorImpl(GetImageRect().contains(m_view.mapToScene(p)) ? m_frameCursor
                                                                           : QCursor(Qt::ArrowCursor));
            break;
        case AreaInside: {
            const QRectF frame = GetFrameAreaF();
            // Matches HandleMousePressEvent, where a press inside a frame of the full image size
            // draws a new one instead of moving.
            UpdateCursorImpl(frame.size() == QSizeF(ImageSize()) ? m_frameCursor : move);
            break;
        }
        case AreaTop:
        case AreaBottom:
            UpdateCursorImpl(QCursor(Qt::SizeVerCursor));
            break;
        case AreaLeft:
        case AreaRight:
            UpdateCursorImpl(QCursor(Qt::SizeHorCursor));
            break;
        case AreaTopRight:
        case AreaBottomLeft:
            UpdateCursorImpl(QCursor(Qt::SizeBDiagCursor));
            break;
        default:
            UpdateCursorImpl(QCursor(Qt::SizeFDiagCursor));
            break;
    }
}

// Moves the frame by one image pixel per arrow key. At the border it returns false, so the key
// counts as unhandled.
bool DrawingToolFrame::HandleKeyPressEvent(QKeyEvent* event)
{
    if (!IsArrowMoveEvent(event))
        return false;
    const QSize image = ImageSize();
    QPointF step;
    switch (event->key()) {
        case Qt::Key_Left:
            if (m_frameRect.left() <= 0)
                return false;
            step = QPointF(-1, 0);
            break;
        case Qt::Key_Up:
            if (m_frameRect.top() <= 0)
                return false;
            step = QPointF(0, -1);
            break;
        case Qt::Key_Right:
            // right() is the rounded second point, not the last pixel: on an image 100 wide, 99
            // may still step to 100, and 100 is the border.
            if (m_frameRect.right() >= image.width())
                return false;
            step = QPointF(1, 0);
            break;
        case Qt::Key_Down:
            if (m_frameRect.bottom() >= image.height())
                return false;
            step = QPointF(0, 1);
            break;
        default:
            return false;
    }
    m_firstPoint += step;
    m_secondPoint += step;
    Changed();
    Repaint();
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
