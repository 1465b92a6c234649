/*
 * Darkens part of the scene with half-transparent black. Update stores outlines, each marked as
 * adding or subtracting, and fits the item to the scene; paint combines them in order into a clip
 * region and fills the scene's rectangle through it. Without a scene or sections nothing is drawn.
 */
#include <TirvaneDrawingTools/SceneItems/GreyRegionItem.h>

#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/Utils/Mapping/PointFix.h>

#include <QGraphicsScene>
#include <QPainter>
#include <QRegion>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

const QColor GREY_COLOR(0, 0, 0, 128);

}  // namespace

GreyRegionItem::GreyRegionItem(QGraphicsItem* parent) : QGraphicsRectItem(parent), Unrenderable(this)
{
    setZValue(UIDefaultValue::ZValue::Default);
}

GreyRegionItem::~GreyRegionItem() = default;

void GreyRegionItem::Update(Sections&& sections)
{
    // The check allows a refresh of the rectangle alone by passing the item's own sections.
    if (&sections != &m_sections)
        m_sections = sections;
    if (scene())
        setRect(scene()->sceneRect());
}

void GreyRegionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!scene() || m_sections.empty())
        return;
    const QTransform full = painter->transform();
    // QRegion holds whole numbers, so the outlines are scaled to pixels first; the translation is
    // left to the painter below.
    const QTransform scaling(full.m11(), 0, 0, full.m22(), 0, 0);
    const QRectF sceneRect = scene()->sceneRect();
    const QRect device = scaling.mapRect(sceneRect).toRect();
    const QPointF centre = sceneRect.center();

    // A leading subtraction needs something to cut from, so it starts with the whole scene: a
    // single subtracting outline darkens everything but its inside.
    QRegion region = m_sections.front().second ? QRegion() : QRegion(device);
    for (const auto& [outline, adds] : m_sections) {
        QPolygon mapped;
        mapped.reserve(outline.size());
        for (const QPoint& point : outline) {
            const QPointF p = FixMapPointHack(centre, scaling, QPointF(point));
            mapped.append(QPoint(qRound(p.x()), qRound(p.y())));
        }
        const QRegion section(mapped, Qt::OddEvenFill);
        region = adds ? region.united(section) : region.subtracted(section);
    }

    painter->save();
    // Must come before setClipRegion, which reads the region in the painter's current coordinates.
    painter->setTransform(QTransform::fromTranslate(full.dx(), full.dy()));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipping(true);
    painter->setClipRegion(region, Qt::ReplaceClip);
    painter->setBrush(QBrush(GREY_COLOR, Qt::SolidPattern));
    QPen pen(QBrush(GREY_COLOR, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawRects(&device, 1);
    painter->restore();
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
