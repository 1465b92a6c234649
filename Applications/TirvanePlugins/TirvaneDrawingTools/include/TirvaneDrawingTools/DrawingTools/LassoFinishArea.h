#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPoint>
#include <QRect>

#include <memory>

class QGraphicsView;
class QPaintDevice;
class QTimer;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The pulsing circle of 20 view pixels around an outline's first point. It shows once the pointer has
// left the circle, and a return into it (CheckPoint true) closes the outline.
class TIRVANEDRAWINGTOOLS_EXPORT LassoFinishArea
{
public:
    static constexpr int RADIUS = 20;
    static constexpr int START_ALPHA = 38;

    explicit LassoFinishArea(QGraphicsView& view);
    ~LassoFinishArea();

    void SetCenter(const QPoint& point);
    bool CheckPoint(const QPoint& point);
    void Paint(QPaintDevice* device) const;

    bool IsShown() const;
    int GetAlpha() const { return m_alpha; }
    QPoint GetCenter() const { return m_center; }
    // One pulse step (what the timer runs).
    void Pulse();

private:
    void Hide();

    QGraphicsView* m_view;
    int m_alpha = START_ALPHA;
    std::unique_ptr<QTimer> m_timer;
    QPoint m_center;
    mutable QRect m_dirtyRect;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
