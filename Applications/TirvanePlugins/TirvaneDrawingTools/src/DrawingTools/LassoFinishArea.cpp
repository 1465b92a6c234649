/*
 * Shows a pulsing circle around a stored centre and reports when the pointer returns to it.
 * SetCenter leaves the circle hidden, CheckPoint shows it once a point is far enough away, and a
 * later point inside hides it and returns true. The running timer doubles as the visible flag.
 */
#include <TirvaneDrawingTools/DrawingTools/LassoFinishArea.h>

#include <TirvaneUtil/Utils/Mapping/PointFix.h>

#include <QGraphicsView>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

constexpr int FINISH_PULSE_MS = 50;
constexpr int FINISH_ALPHA_STEP = 5;
// Every finish area of the process pulses in the same direction.
bool directionIncreaseOpacity = true;

}  // namespace

LassoFinishArea::LassoFinishArea(QGraphicsView& view) : m_view(&view), m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(FINISH_PULSE_MS);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Pulse(); });
}

LassoFinishArea::~LassoFinishArea() = default;

bool LassoFinishArea::IsShown() const
{
    return m_timer->isActive();
}

void LassoFinishArea::Hide()
{
    if (!m_timer->isActive())
        return;
    // Stopped before the repaint request, so the Paint that follows returns early and the circle
    // disappears.
    m_timer->stop();
    m_view->viewport()->update();
}

void LassoFinishArea::SetCenter(const QPoint& point)
{
    const QPointF fix = GetPointPositionFix(m_view->sceneRect().center(), m_view->transform(), point);
    m_center = point + QPoint(qRound(fix.x()), qRound(fix.y()));
    Hide();
}

bool LassoFinishArea::CheckPoint(const QPoint& point)
{
    // Scaling by the zoom keeps the radius constant in screen pixels: at zoom 2, an offset of 5
    // counts as 10.
    const double zoom = m_view->transform().m11();
    const int dx = qRound((point.x() - m_center.x()) * zoom);
    const int dy = qRound((point.y() - m_center.y()) * zoom);
    if (std::hypot(dx, dy) >= RADIUS) {
        if (!m_timer->isActive())
            m_timer->start();
        return false;
    }
    if (m_timer->isActive()) {
        Hide();
        return true;
    }
    return false;
}

void LassoFinishArea::Pulse()
{
    const int old = m_alpha;
    m_alpha += directionIncreaseOpacity ? FINISH_ALPHA_STEP : -FINISH_ALPHA_STEP;
    // Tests the alpha from before the step, so turning lags by one: rising, 95 goes to 100 and
    // then 105 before falling; falling, 45 goes to 40 and then 35 before rising.
    directionIncreaseOpacity = directionIncreaseOpacity ? old < 97 : old < 43;
    m_view->viewport()->update(m_dirtyRect);
}

void LassoFinishArea::Paint(QPaintDevice* device) const
{
    if (!m_timer->isActive())
        return;
    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 255, 255, 179), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(QColor(48, 160, 155, m_alpha));
    const QPoint c = m_view->mapFromScene(m_center);
    painter.drawEllipse(QRect(c - QPoint(RADIUS, RADIUS), c + QPoint(RADIUS - 1, RADIUS - 1)));
    // Kept for Pulse, which repaints just this area.
    m_dirtyRect = QRect(c - QPoint(RADIUS + 2, RADIUS + 2), c + QPoint(RADIUS - 1, RADIUS - 1));
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
