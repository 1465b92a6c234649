/*
 * Holds the ordered list of lasso outlines and reports changes to it through one signal,
 * applyChanges. Edits of the list and the changed signal of an outline meet in
 * ApplyNotificationRule, which marks a change as pending; Notify sends it at once or, while
 * locked, when the lock is lifted. A store of point buttons, m_keptButtons, is handed to new
 * outlines at construction. ClearKeepingButtons fills that store, SpareKeptButtons sorts it for
 * the outlines to come, and DropKeptButtons empties it once they are made.
 */
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>

#include <QGraphicsScene>

#include <algorithm>
#include <unordered_set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

LassoPolygonsHelper::LassoPolygonsHelper() = default;

LassoPolygonsHelper::~LassoPolygonsHelper()
{
    // The outlines are released from the back, one at a time, before the kept buttons leave their
    // scene.
    while (!m_polygons.empty())
        m_polygons.pop_back();
    DropKeptButtons();
}

LassoPolygonsHelper::PolygonList::iterator LassoPolygonsHelper::FindIf(
    std::function<bool(const LassoPolygon&)> predicate)
{
    return std::find_if(m_polygons.begin(), m_polygons.end(),
                        [&predicate](const QSharedPointer<LassoPolygon>& p) { return predicate(*p); });
}

LassoPolygonsHelper::PolygonList::const_iterator LassoPolygonsHelper::FindIf(
    std::function<bool(const LassoPolygon&)> predicate) const
{
    return std::find_if(m_polygons.begin(), m_polygons.end(),
                        [&predicate](const QSharedPointer<LassoPolygon>& p) { return predicate(*p); });
}

void LassoPolygonsHelper::ForEach(const std::function<void(LassoPolygon&)>& function)
{
    // The function must not add or remove outlines, since that would invalidate the iterators of
    // this loop.
    for (const auto& polygon : m_polygons)
        function(*polygon);
}

void LassoPolygonsHelper::Add(QGraphicsView& view, ICallBackHelper& callback, bool minus,
                              const QPolygon& outline, const QPolygon& keyPoints)
{
    Insert(int(m_polygons.size()), view, callback, minus, outline, keyPoints);
}

void LassoPolygonsHelper::Insert(int index, QGraphicsView& view, ICallBackHelper& callback, bool minus,
                                 const QPolygon& outline, const QPolygon& keyPoints)
{
    QSharedPointer<LassoPolygon> polygon(
        new LassoPolygon(view, callback, minus, outline, keyPoints, m_keptButtons));
    // The index may run from 0 to the size of the list, where the size appends. The signal is
    // connected only after construction, so the insertion is reported once, by the call at the
    // end.
    m_polygons.insert(m_polygons.begin() + index, polygon);
    connect(polygon.data(), &LassoPolygon::changed, this, &LassoPolygonsHelper::OnChanged);
    ApplyNotificationRule();
}

void LassoPolygonsHelper::Remove(int index, bool clear)
{
    if (clear)
        m_polygons[size_t(index)]->Clear();
    m_polygons.erase(m_polygons.begin() + index);
    ApplyNotificationRule();
}

void LassoPolygonsHelper::Clear(bool clear)
{
    // Clearing an empty list is no change and sends no notification.
    if (m_polygons.empty())
        return;
    if (clear)
        for (const auto& polygon : m_polygons)
            polygon->Clear();
    while (!m_polygons.empty())
        m_polygons.pop_back();
    ApplyNotificationRule();
}

void LassoPolygonsHelper::ClearKeepingButtons()
{
    if (m_polygons.empty())
        return;
    // The buttons of the whole list are handed over before the first outline is released.
    for (const auto& polygon : m_polygons)
        polygon->ClearInto(*m_keptButtons);
    while (!m_polygons.empty())
        m_polygons.pop_back();
    ApplyNotificationRule();
}

void LassoPolygonsHelper::SpareKeptButtons(const std::vector<QPolygon>& outlines)
{
    auto& placed = m_keptButtons->placed;
    if (placed.empty())
        return;
    std::unordered_set<QPoint, LassoPolygon::PointHash> used;
    for (const QPolygon& outline : outlines)
        for (const QPoint& point : outline)
            if (placed.count(point))
                used.insert(point);
    for (auto it = placed.begin(); it != placed.end();) {
        // One under the pointer stays put: moved away, it would not hear that the pointer left it.
        if (used.count(it->first) || it->second->IsUnderMouse()) {
            ++it;
        } else {
            // The button is moved out before its entry is erased. With buttons at (5,5) and (9,9)
            // and outlines that use only (5,5), the second becomes spare unless the pointer is
            // over it.
            m_keptButtons->spare.push_back(std::move(it->second));
            it = placed.erase(it);
        }
    }
}

void LassoPolygonsHelper::DropKeptButtons()
{
    auto drop = [](const QSharedPointer<PointButtonItem>& button) {
        // A scene owns its items; removeItem hands the button back, so that the shared pointers
        // alone decide when it is deleted.
        if (button->scene())
            button->scene()->removeItem(button.data());
    };
    for (const auto& entry : m_keptButtons->placed)
        drop(entry.second);
    for (const auto& button : m_keptButtons->spare)
        drop(button);
    m_keptButtons->placed.clear();
    m_keptButtons->spare.clear();
}

std::pair<QSharedPointer<LassoPolygon>, int> LassoPolygonsHelper::FindCurrentPoint(const QPoint& point) const
{
    // Where outlines share the point, the first in list order wins. Without a match the last point
    // of the last outline is returned, with index -1 if that outline has no points.
    for (const auto& polygon : m_polygons)
        for (int i = 0; i < polygon->GetCount(); ++i)
            if (polygon->at(i).pos == point)
                return {polygon, i};
    if (m_polygons.empty())
        return {{}, -1};
    return {m_polygons.back(), m_polygons.back()->GetCount() - 1};
}

void LassoPolygonsHelper::LockNotifications(bool lock)
{
    m_notificationsLocked = lock;
    // Several changes made under the lock come out as a single signal here.
    if (!lock)
        Notify();
}

void LassoPolygonsHelper::Notify()
{
    if (!m_notificationsLocked && m_changePending && m_notificationsEnabled) {
        // The flag is reset before the signal, so a change made by a directly connected slot is
        // marked anew and not wiped afterwards.
        m_changePending = false;
        emit applyChanges();
    }
}

void LassoPolygonsHelper::EnableNotifications(bool enable)
{
    // Switching either way discards a pending change.
    m_changePending = false;
    m_notificationsEnabled = enable;
}

void LassoPolygonsHelper::OnChanged()
{
    ApplyNotificationRule();
}

void LassoPolygonsHelper::ApplyNotificationRule()
{
    // Changes made while disabled are forgotten, whereas those made under the lock are only
    // delayed.
    if (!m_notificationsEnabled)
        return;
    m_changePending = true;
    Notify();
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
