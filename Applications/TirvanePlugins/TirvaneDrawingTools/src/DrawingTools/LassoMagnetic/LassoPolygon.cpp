/*
 * Keeps one lasso outline as a list of points, some of which carry a button to drag, and mirrors
 * it in a path item on the scene. Both lists share their indices, so each change to m_points is
 * matched by the same change to m_path. Points come in through AddPoint(), which spreads buttons
 * along the way, and Close() turns them into a finished outline and emits changed(). Loading,
 * correcting and constructing all lay the points down this way, after emptying what was there,
 * while dragging moves one point and straightens the runs on both sides of it.
 */
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygon.h>

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ICallBackHelper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>
#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/Utils/Helpers.h>

#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

// The number of plain points between two automatic buttons: with buttons at 0, the next ones fall
// on points 7 and 14.
constexpr int POINTS_PER_BUTTON = 6;

quint64 PointDistance2(const QPoint& a, const QPoint& b)
{
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    return quint64(dx * dx) + quint64(dy * dy);
}

// The scene takes ownership in addItem() while the shared pointer holds the item too, so the
// outline takes it off the scene before letting it go.
std::shared_ptr<PathItem> NewPathItem(QGraphicsView& view, bool minus)
{
    auto path = std::make_shared<PathItem>(view, minus);
    if (QGraphicsScene* scene = view.scene())
        scene->addItem(path.get());
    return path;
}

// Holds the outline item's updates while a whole outline is laid down point by point.
class HeldPathUpdates
{
public:
    explicit HeldPathUpdates(const std::shared_ptr<PathItem>& path) : m_path(path)
    {
        m_path->HoldUpdates(true);
    }
    ~HeldPathUpdates() { m_path->HoldUpdates(false); }
    HeldPathUpdates(const HeldPathUpdates&) = delete;
    HeldPathUpdates& operator=(const HeldPathUpdates&) = delete;

private:
    std::shared_ptr<PathItem> m_path;
};

void TakeOffScene(QGraphicsItem* item)
{
    if (item && item->scene())
        item->scene()->removeItem(item);
}

}  // namespace

// Tries the cheapest source first: a pooled button already at this position, then a spare one of
// the same scene, which has to be placed anew, and last a new button. What is taken leaves the
// pool, so no two points share a button.
void LassoPolygon::Point::AddButton(QGraphicsView& view, ICallBackHelper& callback, ButtonPool* pool)
{
    if (button)
        return;
    if (pool && !pool->empty()) {
        const auto found = pool->placed.find(pos);
        if (found != pool->placed.end()) {
            // Already on the scene, placed on this very point.
            button = found->second;
            pool->placed.erase(found);
            return;
        }
        if (!pool->spare.empty() && pool->spare.back()->scene() == view.scene()) {
            button = std::move(pool->spare.back());
            pool->spare.pop_back();
            Helper::FixPositionBtn(pos, button.data());
            return;
        }
    }
    button = QSharedPointer<PointButtonItem>(new PointButtonItem(&callback));
    if (QGraphicsScene* scene = view.scene()) {
        scene->addItem(button.data());
        Helper::FixPositionBtn(pos, button.data());
    }
}

void LassoPolygon::Point::DeleteButton()
{
    if (!button)
        return;
    TakeOffScene(button.data());
    button.reset();
}

void LassoPolygon::Point::SetState(int state)
{
    if (button)
        button->SetStyleState(state);
}

LassoPolygon::LassoPolygon(QGraphicsView& view, ICallBackHelper& callback, bool minus, const QPolygon& points,
                           const QPolygon& buttonPoints, std::shared_ptr<ButtonPool> pool)
    : m_view(&view), m_callback(&callback), m_pool(pool), m_path(NewPathItem(view, minus))
{
    m_settings.minus = minus;
    // The key points given may be those of a whole set of outlines: only the ones on this outline are
    // looked up, in a table of its own points.
    std::unordered_map<QPoint, bool, PointHash> buttons;
    buttons.reserve(size_t(points.size()));
    // A position that occurs twice has one entry, so both points get a button if it is a key
    // point. Since each point is entered here, at() below finds them all.
    for (const QPoint& point : points)
        buttons.emplace(point, false);
    for (const QPoint& point : buttonPoints) {
        const auto found = buttons.find(point);
        if (found != buttons.end())
            found->second = true;
    }
    {
        const HeldPathUpdates held(m_path);
        for (const QPoint& point : points)
            AddPoint(point, buttons.at(point));
    }
    Close();
}

// A QObject cannot be moved, so parent and connections stay with other. The source is left without
// a path item, and its destructor then has nothing to take off the scene.
LassoPolygon::LassoPolygon(LassoPolygon&& other)
    : QObject(),
      m_view(other.m_view),
      m_callback(other.m_callback),
      m_pool(std::move(other.m_pool)),
      m_settings(std::move(other.m_settings)),
      m_points(std::move(other.m_points)),
      m_path(std::move(other.m_path)),
      m_pointsSinceButton(other.m_pointsSinceButton),
      m_orientation(other.m_orientation)
{
    other.m_settings = {};
    other.m_points.clear();
    other.m_path.reset();
}

LassoPolygon& LassoPolygon::operator=(LassoPolygon&& other)
{
    if (this == &other)
        return *this;
    m_view = other.m_view;
    m_callback = other.m_callback;
    m_pool = std::move(other.m_pool);
    m_settings = std::move(other.m_settings);
    m_points = std::move(other.m_points);
    m_path = std::move(other.m_path);
    m_pointsSinceButton = other.m_pointsSinceButton;
    m_orientation = other.m_orientation;
    other.m_settings = {};
    other.m_points.clear();
    other.m_path.reset();
    return *this;
}

LassoPolygon::~LassoPolygon()
{
    for (Point& point : m_points)
        point.DeleteButton();
    m_points.clear();
    if (m_path) {
        TakeOffScene(m_path.get());
        m_path.reset();
    }
}

void LassoPolygon::SetSettings(const DovizIded::LassoInfoDetails::Lasso& settings)
{
    if (settings == m_settings)
        return;
    // Set before Clear(), which makes the new path item from the minus flag.
    m_settings = settings;
    Clear();
    {
        const HeldPathUpdates held(m_path);
        for (const auto& point : settings.points)
            AddPoint(QPoint(point.x, point.y), point.hasButton);
    }
    Close();
}

// Also refreshes the points held in m_settings, against which SetSettings() compares what it is
// given.
DovizIded::LassoInfoDetails::Lasso LassoPolygon::CreateOutputSettings() const
{
    m_settings.points.clear();
    m_settings.points.reserve(m_points.size());
    for (const Point& point : m_points)
        m_settings.points.emplace_back(point.pos.x(), point.pos.y(), !point.button.isNull());
    return m_settings;
}

void LassoPolygon::Clear()
{
    for (Point& point : m_points)
        point.DeleteButton();
    m_points.clear();
    if (m_path)
        TakeOffScene(m_path.get());
    m_path = NewPathItem(*m_view, m_settings.minus);
    // As if a full run had passed, so that the first point of the next outline gets a button.
    m_pointsSinceButton = POINTS_PER_BUTTON;
}

// Lets an outline be laid down again without new buttons: AddButton() finds them in the pool by
// position. A button being dragged is not pooled and is deleted by Clear().
void LassoPolygon::ClearInto(ButtonPool& pool)
{
    // A button on the scene stays placed on its point (every move of a key point places it again).
    for (Point& point : m_points) {
        if (point.button && point.button->scene() && point.button->scene() == m_view->scene() &&
            !point.button->IsDragging()) {
            pool.placed.emplace(point.pos, point.button);
            point.button.reset();
        }
    }
    Clear();
}

// Replaces the points and returns true, or returns false and changes nothing when the same points
// are given, in whatever order: a ring that merely starts at another vertex is no correction.
bool LassoPolygon::Correct(const QPolygon& polygon, const QPolygon& buttonPoints)
{
    const QPolygon current = ToPolygon(false);
    if (polygon == current)
        return false;
    if (polygon.size() == current.size()) {
        QPolygon a = polygon, b = current;
        std::sort(a.begin(), a.end(), Helper::PointComparer());
        std::sort(b.begin(), b.end(), Helper::PointComparer());
        if (a == b)
            return false;
    }
    // Collected before Clear() deletes the buttons, so that a key point still on the new outline
    // keeps its button.
    std::set<QPoint, Helper::PointComparer> buttons(buttonPoints.begin(), buttonPoints.end());
    for (const Point& point : m_points)
        if (point.button)
            buttons.insert(point.pos);
    // Makes Close() determine the orientation again for the new points.
    m_orientation = 0;
    Clear();
    {
        const HeldPathUpdates held(m_path);
        for (const QPoint& point : polygon)
            AddPoint(point, buttons.count(point) > 0);
    }
    Close();
    return true;
}

int LassoPolygon::CountButtons() const
{
    return int(
        std::count_if(m_points.begin(), m_points.end(), [](const Point& p) { return !p.button.isNull(); }));
}

int LassoPolygon::GetButtonIndex(PointButtonItem* button) const
{
    for (size_t i = 0; i < m_points.size(); ++i)
        if (button && m_points[i].button.data() == button)
            return int(i);
    return -1;
}

int LassoPolygon::GetUnderMouse() const
{
    for (size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i].button && m_points[i].button->IsUnderMouse())
            return int(i);
    return -1;
}

// Point i must have a button. The result is the item's position, which is offset from the key
// point so that the button is centred there.
QPoint LassoPolygon::GetBtnPos(int i) const
{
    return at(i).button->pos().toPoint();
}

// Goes at most a third of the way round, so the runs to the next and the previous button cannot
// overlap. With 12 points and i = 10 it tries 11, 0, 1 and 2, and returns 2 even if that has no
// button.
int LassoPolygon::GetNextButtonIndex(int i) const
{
    const int n = GetCount();
    if (n < 3)
        return i;
    int index = i;
    for (int step = 0; step < n / 3; ++step) {
        index = (index + 1) % n;
        if (m_points[size_t(index)].button)
            break;
    }
    return index;
}

int LassoPolygon::GetPreviousButtonIndex(int i) const
{
    const int n = GetCount();
    if (n < 3)
        return i;
    int index = i;
    for (int step = 0; step < n / 3; ++step) {
        // Adding n keeps the remainder from going negative: 0 steps back to n - 1.
        index = (index + n - 1) % n;
        if (m_points[size_t(index)].button)
            break;
    }
    return index;
}

QPolygon LassoPolygon::ToPolygon(bool buttonsOnly) const
{
    QPolygon polygon;
    polygon.reserve(int(m_points.size()));
    for (const Point& point : m_points)
        if (!buttonsOnly || point.button)
            polygon.append(point.pos);
    // The ring is closed implicitly, so a repeated end point is dropped. A lone point equals
    // itself and gives an empty polygon.
    if (!polygon.isEmpty() && polygon.back() == polygon.front())
        polygon.removeLast();
    return polygon;
}

bool LassoPolygon::IsClosed() const
{
    return m_path && m_path->IsClosed();
}

void LassoPolygon::AddPoint(const QPoint& p, bool force)
{
    // A point equal to the last one is ignored in both lists, so the count may not grow.
    if (!m_points.empty() && m_points.back().pos == p)
        return;
    m_points.emplace_back(p);
    m_path->AddPoint(p);
    if (NeedButton(force))
        m_points.back().AddButton(*m_view, *m_callback, m_pool.lock().get());
    // Marks the start of the outline until Close() sets all buttons back to normal.
    if (m_points.size() == 1)
        m_points.front().SetState(PointButtonItem::CUSTOM);
}

bool LassoPolygon::NeedButton(bool force)
{
    if (force || m_pointsSinceButton == POINTS_PER_BUTTON) {
        m_pointsSinceButton = 0;
        return true;
    }
    ++m_pointsSinceButton;
    return false;
}

// Finishes the outline: fixes its orientation, drops a last point that repeats the first, closes
// the path and tells listeners. An empty path returns without a signal.
void LassoPolygon::Close()
{
    if (m_orientation == 0 && m_points.size() >= 2)
        m_orientation = 2 - int(Helper::GetPolygonOrientation(ToPolygon(false)));
    if (m_path->IsEmpty())
        return;
    if (m_points.back().pos == m_points.front().pos) {
        m_points.back().DeleteButton();
        m_path->DeletePoint(GetCount() - 1);
        m_points.pop_back();
    }
    if (m_points.empty()) {
        // A lone point closes to nothing: an empty, open outline.
        Clear();
        emit changed();
        return;
    }
    m_path->Close();
    m_pointsSinceButton = 0;
    // Backward when both flags agree: a minus outline with a true orientation or a plus outline
    // with a false one.
    m_path->SetBackwardDirection(m_settings.minus == Helper::GetPolygonOrientation(ToPolygon(false)));
    emit changed();
    ResetSelectedButton();
}

// Removes the points from up to but not including to. A range that starts at 0 is left alone while
// only one button remains; otherwise the rest is turned so that it starts at a button, and the
// path is closed again.
void LassoPolygon::DeletePoints(int from, int to, bool notify)
{
    if (from == 0 && CountButtons() == 1) {
        if (notify)
            emit changed();
        return;
    }
    for (int i = from; i < to; ++i)
        m_points[size_t(i)].DeleteButton();
    m_path->DeletePoints(from, to);
    m_points.erase(m_points.begin() + from, m_points.begin() + to);
    if (from == 0) {
        m_path->Open();
        if (m_points.empty()) {
            Clear();
        } else {
            const auto first = std::find_if(m_points.begin(), m_points.end(),
                                            [](const Point& p) { return !p.button.isNull(); });
            const int k = first == m_points.end() ? 0 : int(first - m_points.begin());
            if (k > 0) {
                // Copied before the erase and appended at the end: with K the first button, p, q,
                // K, r, s becomes K, r, s, p, q, which is the same ring.
                const std::vector<Point> moved(m_points.begin(), m_points.begin() + k);
                m_path->DeletePoints(0, k);
                m_points.erase(m_points.begin(), m_points.begin() + k);
                for (const Point& point : moved)
                    AddPoint(point.pos, false);
            }
            m_path->Close();
        }
    }
    if (notify)
        emit changed();
}

// Takes back points when the cursor q returns towards the last button, and gives the point to go
// on from. With the button at x = 0, plain points at 10, 20 and 30 and q at 15, the squared
// distance is 225, so 10 stays and the other two go. The button itself is never removed, and if
// the last point has a button, nothing is.
QPoint LassoPolygon::RemoveExcessPoints(const QPoint& q)
{
    if (m_points.empty())
        return q;
    int b = GetCount() - 1;
    while (b >= 0 && !m_points[size_t(b)].button)
        --b;
    const int last = GetCount() - 1;
    if (b < 0 || b == last)
        return m_points.back().pos;
    const QPoint anchor = m_points[size_t(b)].pos;
    const quint64 d = PointDistance2(q, anchor);
    int keep = b;
    for (int i = last; i > b; --i) {
        if (PointDistance2(m_points[size_t(i)].pos, anchor) < d) {
            keep = i;
            break;
        }
    }
    if (keep < last) {
        DeletePoints(keep + 1, GetCount(), false);
        // The run is shorter now, so the count towards the next automatic button starts afresh.
        m_pointsSinceButton = 0;
    }
    return m_points.back().pos;
}

// The point has to move first, because the runs are then straightened towards its new position.
void LassoPolygon::MovePoint(int i, const QPointF& sceneDelta)
{
    MoveButton(i, sceneDelta);
    PutPointsOnSegment(i);
    m_view->viewport()->update();
}

void LassoPolygon::MoveButton(int i, const QPointF& sceneDelta)
{
    Point& point = m_points[size_t(i)];
    // Added to the stored position and rounded to whole pixels: a delta of 0.4 moves nothing.
    QPoint moved = point.pos + QPoint(qRound(sceneDelta.x()), qRound(sceneDelta.y()));
    MoveToRectBorder(moved, m_view->sceneRect().toRect());
    point.pos = moved;
    PlaceButton(point);
    m_path->SetPoint(i, moved);
}

// The searches stop at the first button, so the points moved in between have none that would need
// placing.
void LassoPolygon::PutPointsOnSegment(int i)
{
    const int next = GetNextButtonIndex(i);
    const int previous = GetPreviousButtonIndex(i);
    Straighten(i, next);
    Straighten(previous, i);
}

void LassoPolygon::Straighten(int from, int to)
{
    // A run from a point to itself would cover every other point; there is nothing to straighten.
    if (from == to)
        return;
    const int n = GetCount();
    // The number of points strictly between, going forwards round the ring: with n = 10, from 8 to
    // 2 gives 10 - 8 - 1 + 2 = 3, namely 9, 0 and 1.
    const int m = to > from ? to - from - 1 : n - from - 1 + to;
    const QPointF a = m_points[size_t(from)].pos;
    const QPointF span = QPointF(m_points[size_t(to)].pos) - a;
    for (int k = 1; k <= m; ++k) {
        const int index = (from + k) % n;
        // Spaced evenly: three points between x = 0 and x = 8 land on 2, 4 and 6. The path item
        // gets the exact position, the list the rounded one.
        const QPointF position = a + span * double(k) / double(m + 1);
        m_points[size_t(index)].pos = QPoint(qRound(position.x()), qRound(position.y()));
        m_path->SetPoint(index, position);
    }
}

// Puts a key point before point i, or at the end when i is the count. If point i is already there,
// it gets the button instead, so no duplicate arises.
void LassoPolygon::InsertPoint(int i, const QPoint& p)
{
    if (i < GetCount() && m_points[size_t(i)].pos == p) {
        TransformToButton(i);
        return;
    }
    m_points.insert(m_points.begin() + i, Point(p));
    m_path->InsertPoint(i, p);
    m_points[size_t(i)].AddButton(*m_view, *m_callback, m_pool.lock().get());
}

void LassoPolygon::SetPoint(int i, const QPoint& p)
{
    Point& point = m_points[size_t(i)];
    point.pos = p;
    m_path->SetPoint(i, p);
    PlaceButton(point);
}

void LassoPolygon::TransformToButton(int i)
{
    m_points[size_t(i)].AddButton(*m_view, *m_callback, m_pool.lock().get());
}

// Needed when the view's scale changes, since a button's scale and position are worked out from
// it.
void LassoPolygon::UpdateButtonsPosition()
{
    for (const Point& point : m_points)
        PlaceButton(point);
}

void LassoPolygon::SelectButton(int i)
{
    m_points[size_t(i)].SetState(PointButtonItem::SELECTED);
}

void LassoPolygon::ResetSelectedButton()
{
    for (Point& point : m_points)
        point.SetState(PointButtonItem::NORMAL);
}

void LassoPolygon::PlaceButton(const Point& point) const
{
    // FixPositionBtn() uses the button's scene unchecked, so a button without one is passed over.
    if (point.button && point.button->scene())
        Helper::FixPositionBtn(point.pos, point.button.data());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
