#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/Utils/Mapping/PointFix.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

const QColor COLOR_FIRST("#000000");
const QColor COLOR_SECOND("#FFFFFF");
constexpr int PATH_ANIMATION_MS = 50;
constexpr int PATH_DASH_PHASES = 10;
constexpr double PATH_PEN_WIDTH = 1.5;

// Opens a closed path for the length of a scope and closes it again afterwards.
class OpenCloser
{
public:
    OpenCloser(bool active, std::function<void()> open, std::function<void()> close)
        : m_active(active), m_close(std::move(close))
    {
        if (m_active)
            open();
    }
    ~OpenCloser()
    {
        if (m_active)
            m_close();
    }

private:
    bool m_active;
    std::function<void()> m_close;
};

// The clock of the outlines' animation: one timer steps every outline at once, so that the outlines of a
// selection (one per contour, often many) ask for their repaints together and are drawn in one paint,
// not one paint each at its own time.
class AnimationClock
{
public:
    static AnimationClock& Instance()
    {
        static AnimationClock clock;
        return clock;
    }

    void Add(PathItem* item)
    {
        m_items.push_back(item);
        // The timer goes with the application, not with the program's static objects after it.
        if (!m_timer) {
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setInterval(PATH_ANIMATION_MS);
            QObject::connect(m_timer, &QTimer::timeout, [this] { Step(); });
        }
        if (!m_timer->isActive())
            m_timer->start();
    }

    void Remove(PathItem* item)
    {
        m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
        if (m_items.empty() && m_timer)
            m_timer->stop();
    }

private:
    void Step()
    {
        // A step only asks for a repaint: no outline comes or goes meanwhile.
        for (PathItem* item : m_items)
            item->Animate();
    }

    std::vector<PathItem*> m_items;
    QPointer<QTimer> m_timer;
};

}  // namespace

PathItem::PathItem(QGraphicsView& view, bool backwardDirection, QObject*, QGraphicsItem* parent)
    : QGraphicsPathItem(parent), Unrenderable(this), m_view(view), m_backwardDirection(backwardDirection)
{
    if (QGraphicsScene* scene = view.scene())
        m_sceneCenter = scene->sceneRect().center();
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    AnimationClock::Instance().Add(this);
    setZValue(UIDefaultValue::ZValue::PathItem);
}

PathItem::~PathItem()
{
    AnimationClock::Instance().Remove(this);
}

void PathItem::Apply()
{
    if (m_held) {
        m_changedWhileHeld = true;
        return;
    }
    m_viewLine.clear();
    setPath(m_path);
}

void PathItem::HoldUpdates(bool hold)
{
    m_held = hold;
    if (!hold && m_changedWhileHeld) {
        m_changedWhileHeld = false;
        Apply();
    }
}

void PathItem::AddPoint(const QPoint& point)
{
    if (m_path.elementCount() == 0)
        m_path.moveTo(point);
    m_path.lineTo(point);
    Apply();
}

void PathItem::InsertPoint(int n, const QPoint& point)
{
    OpenCloser reopen(
        n == 0 && IsClosed(), [this] { Open(); }, [this] { Close(); });
    const QPainterPath old = m_path;
    QPainterPath path;
    if (n > 0) {
        path.moveTo(old.elementAt(0));
        for (int k = 0; k < n && k < old.elementCount(); ++k)
            path.lineTo(old.elementAt(k));
        path.lineTo(point);
    } else {
        path.moveTo(point);
    }
    for (int k = n; k < old.elementCount(); ++k)
        path.lineTo(old.elementAt(k));
    m_path = path;
    Apply();
}

void PathItem::SetPoint(int i, const QPointF& point)
{
    const int count = m_path.elementCount();
    if (IsClosed()) {
        if (i == 0)
            m_path.setElementPositionAt(count - 1, point.x(), point.y());
        else if (i == count - 1)
            m_path.setElementPositionAt(0, point.x(), point.y());
    }
    if (i < count)
        m_path.setElementPositionAt(i, point.x(), point.y());
    else
        m_path.lineTo(qRound(point.x()), qRound(point.y()));
    Apply();
}

void PathItem::DeletePoint(int i)
{
    DeletePoints(i, i + 1);
}

void PathItem::DeletePoints(int a, int b)
{
    OpenCloser reopen(
        a == 0 && IsClosed(), [this] { Open(); }, [this] { Close(); });
    const QPainterPath old = m_path;
    const int count = old.elementCount();
    QPainterPath path;
    if (b < count || a > 0) {
        path.moveTo(old.elementAt(a == 0 ? b : 0));
        for (int k = 1; k < a; ++k)
            path.lineTo(old.elementAt(k));
        for (int k = (a > 0 ? b : b + 1); k < count; ++k)
            path.lineTo(old.elementAt(k));
    }
    m_path = path;
    Apply();
}

void PathItem::Close()
{
    if (IsClosed())
        return;
    m_path.closeSubpath();
    Apply();
    m_closed = true;
}

void PathItem::Open()
{
    if (!IsClosed())
        return;
    QPainterPath path;
    const int last = m_path.elementCount() - 1;
    for (int k = 0; k < last; ++k) {
        if (k == 0)
            path.moveTo(m_path.elementAt(k));
        else
            path.lineTo(m_path.elementAt(k));
    }
    m_path = path;
    m_closed = false;
    Apply();
}

bool PathItem::IsClosed() const
{
    return m_closed && m_path.elementCount() > 1;
}

bool PathItem::IsEmpty() const
{
    return m_path.elementCount() == 0;
}

void PathItem::SetBackwardDirection(bool backward)
{
    m_backwardDirection = backward;
}

void PathItem::Animate()
{
    m_dashPhase = m_dashPhase <= PATH_DASH_PHASES - 2 ? m_dashPhase + 1 : 0;
    if (m_path.isEmpty())
        return;
    // Asked for, not drawn here: the outlines of one selection step together and are drawn in one paint.
    const QRectF bounds = m_view.mapFromScene(m_path.boundingRect()).boundingRect();
    const int left = qRound(bounds.left());
    const int top = qRound(bounds.top());
    const int right = qRound(bounds.left() + bounds.width());
    const int bottom = qRound(bounds.top() + bounds.height());
    m_view.viewport()->update(QRect(QPoint(left - 2, top - 2), QPoint(right + 11, bottom + 11)));
}

void PathItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    const QTransform transform = painter->transform();
    painter->setTransform(QTransform());
    // The outline in the view's pixels, made again only when the outline or the view's transform changed:
    // each step of the animation draws the same line with its dashes moved.
    QPolygonF& line = m_viewLine;
    if (line.isEmpty() || m_viewLineTransform != transform) {
        line.clear();
        line.reserve(m_path.elementCount());
        const int count = m_path.elementCount();
        for (int k = 0; k < count; ++k) {
            const QPointF point = FixMapPointHack(m_sceneCenter, transform, m_path.elementAt(k));
            // A point within the pen's width of the last one drawn adds nothing on screen but its joins'
            // cost: the outline of a selection found on a large photo has many points to a pixel of the
            // view, and is stroked twice on every step of its animation. The last point always ends the
            // line.
            if (!line.isEmpty() && k + 1 < count) {
                const QPointF step = point - line.last();
                if (QPointF::dotProduct(step, step) < PATH_PEN_WIDTH * PATH_PEN_WIDTH)
                    continue;
            }
            line << point;
        }
        line.squeeze();
        m_viewLineTransform = transform;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    QPen under(COLOR_FIRST, PATH_PEN_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    under.setCosmetic(true);
    painter->setPen(under);
    painter->drawPolyline(line);
    QPen dashes(COLOR_SECOND, PATH_PEN_WIDTH, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    dashes.setCosmetic(true);
    dashes.setDashPattern({5, 5});
    dashes.setDashOffset(m_backwardDirection ? m_dashPhase : -m_dashPhase);
    painter->setPen(dashes);
    painter->drawPolyline(line);
    painter->restore();
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
