#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <EditCore/Shapes/LassoInfoDetails.h>

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QSharedPointer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class ICallBackHelper;
class PathItem;
class PointButtonItem;

// One editable outline of the magnetic lasso: integer scene points drawn by an outline item, with point
// buttons on its key points. Dragging a button lays the button-less points between it and its
// neighbouring buttons out on straight lines. Converts to and from the document's lasso record.
class TIRVANEDRAWINGTOOLS_EXPORT LassoPolygon : public QObject
{
    Q_OBJECT

public:
    struct PointHash
    {
        std::size_t operator()(const QPoint& p) const
        {
            return std::hash<std::uint64_t>()((std::uint64_t(std::uint32_t(p.x())) << 32) |
                                              std::uint32_t(p.y()));
        }
    };
    // Point buttons taken off outlines that were rebuilt, left on the scene: an outline that needs a
    // button on the point one is `placed` at takes it over instead of making a new one; a `spare` one
    // (its point is on no outline any more) is placed again on any point that needs a new button.
    struct ButtonPool
    {
        bool empty() const { return placed.empty() && spare.empty(); }

        std::unordered_multimap<QPoint, QSharedPointer<PointButtonItem>, PointHash> placed;
        std::vector<QSharedPointer<PointButtonItem>> spare;
    };

    struct TIRVANEDRAWINGTOOLS_EXPORT Point
    {
        Point() = default;
        explicit Point(const QPoint& p) : pos(p) {}

        void AddButton(QGraphicsView& view, ICallBackHelper& callback, ButtonPool* pool = nullptr);
        void DeleteButton();
        void SetState(int state);

        QPoint pos;
        QSharedPointer<PointButtonItem> button;
    };

    // With a pool, the outline takes its buttons from it where it can, now and whenever it adds one
    // later while the pool lives.
    LassoPolygon(QGraphicsView& view, ICallBackHelper& callback, bool minus, const QPolygon& points,
                 const QPolygon& buttonPoints, std::shared_ptr<ButtonPool> pool = {});
    LassoPolygon(LassoPolygon&& other);
    LassoPolygon& operator=(LassoPolygon&& other);
    ~LassoPolygon() override;

    void SetSettings(const DovizIded::LassoInfoDetails::Lasso& settings);
    DovizIded::LassoInfoDetails::Lasso CreateOutputSettings() const;
    void Clear();
    // Clears the outline, putting its buttons into the pool on the scene instead of removing them.
    void ClearInto(ButtonPool& pool);
    // Replaces the points; false when the polygon holds the same points (in any order).
    bool Correct(const QPolygon& polygon, const QPolygon& buttonPoints);

    int GetCount() const { return int(m_points.size()); }
    bool isEmpty() const { return m_points.empty(); }
    const Point& at(int i) const { return m_points[size_t(i)]; }
    const Point& front() const { return m_points.front(); }
    const Point& back() const { return m_points.back(); }
    int CountButtons() const;
    int GetButtonIndex(PointButtonItem* button) const;
    int GetUnderMouse() const;
    QPoint GetBtnPos(int i) const;
    int GetNextButtonIndex(int i) const;
    int GetPreviousButtonIndex(int i) const;
    QPolygon ToPolygon(bool buttonsOnly) const;
    bool IsClosed() const;
    bool isMinus() const { return m_settings.minus; }
    void SetMinus(bool minus) { m_settings.minus = minus; }
    bool GetOrientation() const { return m_orientation == 1; }
    void SetOrientation(bool orientation) { m_orientation = orientation ? 1 : 2; }
    PathItem* GetPathItem() const { return m_path.get(); }

    void AddPoint(const QPoint& p, bool force);
    void Close();
    void DeletePoints(int from, int to, bool notify);
    void DeletePoint(int i, bool notify) { DeletePoints(i, i + 1, notify); }
    // Drops the automatic points at the end that lie at least as far from the last key point as q does;
    // returns the last point (q when the polygon is empty).
    QPoint RemoveExcessPoints(const QPoint& q);
    void MovePoint(int i, const QPointF& sceneDelta);
    void MoveButton(int i, const QPointF& sceneDelta);
    void PutPointsOnSegment(int i);
    void InsertPoint(int i, const QPoint& p);
    void SetPoint(int i, const QPoint& p);
    void TransformToButton(int i);
    bool NeedButton(bool force);

    void UpdateButtonsPosition();
    void SelectButton(int i);
    void ResetSelectedButton();

signals:
    void changed();

private:
    void PlaceButton(const Point& point) const;
    void Straighten(int from, int to);

    QGraphicsView* m_view;
    ICallBackHelper* m_callback;
    std::weak_ptr<ButtonPool> m_pool;
    mutable DovizIded::LassoInfoDetails::Lasso m_settings;
    std::vector<Point> m_points;
    std::shared_ptr<PathItem> m_path;
    int m_pointsSinceButton = 6;
    int m_orientation = 0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
