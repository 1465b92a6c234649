/*
 * Keeps an outline and the index of its current point in step while points are deleted, the
 * outline closes or the polygon object goes away. Both Set overloads replace the outline together
 * with the destroyed connection in m_destroyed, and the button selection is then derived from the
 * index and the tool's state.
 */
#include "DrawingTools/LassoMagnetic/CurrentOutline.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygon.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

CurrentOutline::CurrentOutline(LassoPolygonsHelper* polygons,
                               const DrawingToolLassoMagneticBase::LassoState* state)
    : m_polygons(polygons), m_toolState(state)
{
}

CurrentOutline::~CurrentOutline()
{
    QObject::disconnect(m_destroyed);
}

void CurrentOutline::Set(const QPointer<LassoPolygon>& polygon)
{
    // The link to the previous outline goes first; otherwise its later destruction would reset an
    // index that already belongs to the new outline.
    QObject::disconnect(m_destroyed);
    current = polygon;
    if (!current) {
        currentIndex = -1;
        return;
    }
    currentIndex = current->GetCount() - 1;
    m_destroyed = QObject::connect(current.data(), &QObject::destroyed,
                                   [this] { currentIndex = -1, QObject::disconnect(m_destroyed); });
}

void CurrentOutline::Set(int index, const QPointer<LassoPolygon>& polygon)
{
    Set(polygon);
    if (current)
        currentIndex = index >= 0 && index < current->GetCount() ? index : current->GetCount() - 1;
    else
        currentIndex = -1;
    UpdateSelectedButton();
}

bool CurrentOutline::HasCurrentPoint() const
{
    return current && currentIndex >= 0 && currentIndex < current->GetCount();
}

void CurrentOutline::DeleteCorrectedPoint()
{
    const int i = currentIndex;
    // The index steps back before the deletion, and the check below wraps it to the end: deleting
    // point 0 of 5 gives -1, then 3.
    currentIndex = i - 1;
    current->DeletePoint(i, true);
    if (currentIndex < 0 || currentIndex >= current->GetCount())
        currentIndex = current->GetCount() - 1;
    UpdateSelectedButton();
}

void CurrentOutline::Close()
{
    // The count check keeps a one-point outline, whose front and back are the same point.
    if (!current->isEmpty() && current->front().pos == current->back().pos && current->GetCount() > 1) {
        currentIndex = 0;
        current->DeletePoint(current->GetCount() - 1, false);
    }
    current->Close();
}

void CurrentOutline::UpdateSelectedButton()
{
    if (!HasCurrentPoint() || *m_toolState == DrawingToolLassoMagneticBase::Drawing)
        return;
    for (const auto& polygon : m_polygons->Polygons())
        polygon->ResetSelectedButton();
    current->TransformToButton(currentIndex);
    current->SelectButton(currentIndex);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
