#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>

#include <QPointer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class LassoPolygon;
class LassoPolygonsHelper;

// The magnetic lasso's current outline and point. The pointer clears itself, and the index goes to -1,
// when the outline is destroyed. Outside drawing, the current point's button is the selected one.
class CurrentOutline
{
public:
    CurrentOutline(LassoPolygonsHelper* polygons, const DrawingToolLassoMagneticBase::LassoState* state);
    ~CurrentOutline();
    CurrentOutline(const CurrentOutline&) = delete;
    CurrentOutline& operator=(const CurrentOutline&) = delete;

    // The outline, its last point current.
    void Set(const QPointer<LassoPolygon>& polygon);
    // The outline and its point index (the last point for an index outside it), the point's button
    // selected.
    void Set(int index, const QPointer<LassoPolygon>& polygon);
    bool HasCurrentPoint() const;
    // Deletes the current point; the one before it becomes current.
    void DeleteCorrectedPoint();
    // Closes the outline, without a last point that repeats the first.
    void Close();
    void UpdateSelectedButton();

    QPointer<LassoPolygon> current;
    int currentIndex = -1;

private:
    LassoPolygonsHelper* m_polygons;
    const DrawingToolLassoMagneticBase::LassoState* m_toolState;
    QMetaObject::Connection m_destroyed;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
