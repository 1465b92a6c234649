/*
 * Carries the lasso selection between the document's record and the live set of outlines. Show
 * appends an outline for each stored lasso and then restores the current one; Write rebuilds the
 * stored list from the set. The current outline is stored as a position, so both directions rely
 * on the same order.
 */
#include "DrawingTools/LassoMagnetic/LassoRecord.h"

#include "DrawingTools/LassoMagnetic/CurrentOutline.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygon.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

void LassoRecord::Show(const DovizIded::LassoInfo& record, LassoPolygonsHelper& set, QGraphicsView& view,
                       ICallBackHelper& callback, CurrentOutline& current)
{
    if (!record.saved)
        return;
    const DovizIded::LassoInfoDetails::RenderingType& selection = record.RenderingSettings();
    for (const DovizIded::LassoInfoDetails::Lasso& lasso : selection.lassos) {
        set.Add(view, callback, false, QPolygon(), QPolygon());
        set.Polygons().back()->SetSettings(lasso);
    }
    if (set.Polygons().empty())
        return;
    const int count = int(set.Polygons().size());
    // The stored index counts from the start of the set, so it fits only if the set was empty
    // before. Out of range, the current outline becomes null.
    const bool inside = selection.currentLasso >= 0 && selection.currentLasso < count;
    current.Set(selection.currentPoint,
                inside ? set.Polygons()[size_t(selection.currentLasso)].data() : nullptr);
}

void LassoRecord::Write(const LassoPolygonsHelper::PolygonList& polygons, const CurrentOutline& current,
                        DovizIded::LassoInfoDetails::RenderingType& selection)
{
    selection.currentLasso = -1;
    // The current outline is recognised by its address, not by its points.
    for (size_t i = 0; i < polygons.size(); ++i)
        if (polygons[i].data() == current.current.data())
            selection.currentLasso = int(i);
    selection.currentPoint = current.currentIndex;
    selection.lassos.clear();
    for (const auto& polygon : polygons)
        selection.lassos.push_back(polygon->CreateOutputSettings());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
