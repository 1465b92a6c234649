#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygon.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QObject>
#include <QPoint>
#include <QPolygon>
#include <QSharedPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class ICallBackHelper;

// The magnetic lasso's selection: its outlines in the order they are combined. Every change of the list
// or of one of its outlines is told through applyChanges(); the notifications can be collected while
// locked and released as one, or switched off.
class TIRVANEDRAWINGTOOLS_EXPORT LassoPolygonsHelper : public QObject
{
    Q_OBJECT

public:
    using PolygonList = std::vector<QSharedPointer<LassoPolygon>>;

    LassoPolygonsHelper();
    ~LassoPolygonsHelper() override;

    const PolygonList& Polygons() const { return m_polygons; }
    LassoPolygon& operator[](int index) { return *m_polygons[size_t(index)]; }
    PolygonList::iterator FindIf(std::function<bool(const LassoPolygon&)> predicate);
    PolygonList::const_iterator FindIf(std::function<bool(const LassoPolygon&)> predicate) const;
    void ForEach(const std::function<void(LassoPolygon&)>& function);

    void Add(QGraphicsView& view, ICallBackHelper& callback, bool minus, const QPolygon& outline,
             const QPolygon& keyPoints);
    void Insert(int index, QGraphicsView& view, ICallBackHelper& callback, bool minus,
                const QPolygon& outline, const QPolygon& keyPoints);
    void Remove(int index, bool clear);
    void Clear(bool clear);
    // Clears the set for a rebuild: the point buttons stay on the scene, and the outlines added next
    // take them over where a button sits on one of their key points, instead of making new ones.
    // DropKeptButtons then takes the buttons no outline took off the scene.
    void ClearKeepingButtons();
    // Of the buttons kept, those whose points lie on none of the outlines about to be added are placed
    // again on new key points, instead of being dropped while new buttons are made.
    void SpareKeptButtons(const std::vector<QPolygon>& outlines);
    void DropKeptButtons();
    // The first outline holding the point and its index there; else the last outline and its last index;
    // (null, -1) for an empty set.
    std::pair<QSharedPointer<LassoPolygon>, int> FindCurrentPoint(const QPoint& point) const;

    void LockNotifications(bool lock);
    void Notify();
    void EnableNotifications(bool enable);
    bool IsNotificationsLocked() const { return m_notificationsLocked; }
    bool IsNotificationsEnabled() const { return m_notificationsEnabled; }

    void OnChanged();

signals:
    void applyChanges();

private:
    void ApplyNotificationRule();

    PolygonList m_polygons;
    std::shared_ptr<LassoPolygon::ButtonPool> m_keptButtons = std::make_shared<LassoPolygon::ButtonPool>();
    bool m_changePending = false;
    bool m_notificationsLocked = false;
    bool m_notificationsEnabled = true;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
