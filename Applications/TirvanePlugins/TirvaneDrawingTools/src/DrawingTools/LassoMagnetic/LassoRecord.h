#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>

#include <EditCore/Shapes/LassoInfo.h>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class CurrentOutline;
class ICallBackHelper;

// The magnetic lasso's selection as the document's lasso record holds it: every outline's settings, the
// current outline's place in the list and its current point.
class LassoRecord
{
public:
    // The outlines of a saved record added to the set (an unsaved one adds none), and the record's
    // current outline and point made current.
    static void Show(const DovizIded::LassoInfo& record, LassoPolygonsHelper& set, QGraphicsView& view,
                     ICallBackHelper& callback, CurrentOutline& current);
    // The set's outlines written into the record's selection (current -1 when the current outline is
    // not in the set).
    static void Write(const LassoPolygonsHelper::PolygonList& polygons, const CurrentOutline& current,
                      DovizIded::LassoInfoDetails::RenderingType& selection);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
