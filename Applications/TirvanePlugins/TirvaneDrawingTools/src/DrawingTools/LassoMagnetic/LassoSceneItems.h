#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPoint>
#include <QPointF>
#include <QPointer>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class GreyRegionItem;
class LassoInfoToolTipWidget;
class PointButtonItem;

// The magnetic lasso's items over the picture: the point that follows the cursor while an outline is
// drawn, the grey that dims what the selection leaves out, and the tip that explains how to draw. The point
// and the grey live in the view's scene until they are removed with the document; the tip is a child of
// the view.
class TIRVANEDRAWINGTOOLS_EXPORT LassoSceneItems
{
public:
    using Outlines = LassoPolygonsHelper::PolygonList;

    explicit LassoSceneItems(QGraphicsView& view);
    ~LassoSceneItems();
    LassoSceneItems(const LassoSceneItems&) = delete;
    LassoSceneItems& operator=(const LassoSceneItems&) = delete;

    // The point: shown at a scene point (while the point is in a scene), or hidden.
    void ShowFakePoint(bool show, const QPoint& scenePoint);
    void HideFakePoint();
    bool IsFakePointShown() const;
    // The point's centre in the scene; the origin once it is removed.
    QPointF FakePointCenter() const;

    // Hidden while an outline is drawn and while there is none; otherwise it dims what the outlines leave
    // out: the sections of each outline, those of a subtracting outline marked so.
    void UpdateGreyRegion(bool drawing, const Outlines& polygons);
    const GreyRegionItem* GetGreyRegion() const { return m_greyRegion; }

    void ShowInfoTip();
    void HideInfoTip();
    LassoInfoToolTipWidget* GetInfoTip() const { return m_infoTip.data(); }

    // The point and the grey taken out of the scene and deleted, the tip hidden.
    void Remove();

private:
    PointButtonItem* m_fakePoint = nullptr;
    GreyRegionItem* m_greyRegion = nullptr;
    QPointer<LassoInfoToolTipWidget> m_infoTip;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
