/*
 * Creates, shows and deletes the lasso's helper items over the picture. The constructor puts the
 * point and the grey region into the view's scene, if it has one, and the other methods switch
 * them on and off. After Remove both pointers are null, and the methods that use them do nothing
 * or return a default.
 */
#include "DrawingTools/LassoMagnetic/LassoSceneItems.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoInfoToolTipWidget.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygon.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>
#include <TirvaneDrawingTools/SceneItems/GreyRegionItem.h>

#include <QGraphicsScene>
#include <QGraphicsView>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

LassoSceneItems::LassoSceneItems(QGraphicsView& view)
    : m_fakePoint(new PointButtonItem(nullptr)),
      m_greyRegion(new GreyRegionItem()),
      m_infoTip(new LassoInfoToolTipWidget(&view))
{
    if (QGraphicsScene* scene = view.scene()) {
        scene->addItem(m_fakePoint);
        scene->addItem(m_greyRegion);
    }
    m_fakePoint->hide();
}

LassoSceneItems::~LassoSceneItems()
{
    // The tip stays with the view, which deletes it.
    m_infoTip.clear();
    // After Remove these are null and deleting them does nothing; otherwise an item still in a
    // scene leaves it as it is destroyed.
    delete m_greyRegion;
    delete m_fakePoint;
}

void LassoSceneItems::ShowFakePoint(bool show, const QPoint& scenePoint)
{
    if (!m_fakePoint)
        return;
    m_fakePoint->setVisible(show);
    if (show && m_fakePoint->scene())
        Helper::FixPositionBtn(scenePoint, m_fakePoint);
}

void LassoSceneItems::HideFakePoint()
{
    if (m_fakePoint)
        m_fakePoint->hide();
}

bool LassoSceneItems::IsFakePointShown() const
{
    return m_fakePoint && m_fakePoint->isVisible();
}

QPointF LassoSceneItems::FakePointCenter() const
{
    // The transform origin stays in place when the item is scaled or rotated about it, so the
    // result does not depend on the button's scale.
    return m_fakePoint ? m_fakePoint->mapToScene(m_fakePoint->transformOriginPoint()) : QPointF();
}

void LassoSceneItems::UpdateGreyRegion(bool drawing, const Outlines& polygons)
{
    if (!m_greyRegion)
        return;
    if (drawing || polygons.empty()) {
        m_greyRegion->hide();
        return;
    }
    GreyRegionItem::Sections sections;
    for (const auto& polygon : polygons) {
        QPolygon outline = polygon->ToPolygon(false);
        const bool label = polygon->GetOrientation();
        // A section labelled like its outline takes the outline's minus flag, and one labelled the
        // other way takes the opposite. For an adding outline with label true, a section labelled
        // false gives false == (false != false), which is true, so it is marked as subtracting.
        for (auto& [section, sectionLabel] : PolygonSection(outline, label).second)
            sections.emplace_back(std::move(section), polygon->isMinus() == (!label != sectionLabel));
    }
    m_greyRegion->Update(std::move(sections));
    m_greyRegion->show();
}

void LassoSceneItems::ShowInfoTip()
{
    if (m_infoTip)
        m_infoTip->show();
}

void LassoSceneItems::HideInfoTip()
{
    if (m_infoTip)
        m_infoTip->hide();
}

void LassoSceneItems::Remove()
{
    if (m_fakePoint) {
        if (m_fakePoint->scene())
            m_fakePoint->scene()->removeItem(m_fakePoint);
        delete m_fakePoint;
        // The null pointer lets Remove run again and turns later calls for the point into no-ops.
        m_fakePoint = nullptr;
    }
    if (m_greyRegion) {
        if (m_greyRegion->scene())
            m_greyRegion->scene()->removeItem(m_greyRegion);
        delete m_greyRegion;
        m_greyRegion = nullptr;
    }
    HideInfoTip();
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
