/*
 * Draws a pasted image with optional rounded corners and an outline, and works out the shape the
 * two cover together. The untouched source is kept beside the pixmap on show, so rounding can be
 * redone from it. SetPixmap, SetOutlinePen and SetTransform feed the two child items and then have
 * UpdateShape store the combined path, which GetShape hands back without computing anything.
 */
#include <TirvaneCopyPaste/CopyPasteOptions.h>
#include <TirvaneCopyPaste/SceneItems/OutlinedPixmapItemImpl.h>

#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

namespace {

constexpr double SHAPE_EPSILON = 1e-5;

// The pixmap has no pixel that is not fully opaque.
bool IsOpaque(const QPixmap& pixmap)
{
    // A null pixmap counts as opaque, and one without an alpha channel needs no scan.
    if (pixmap.isNull() || !pixmap.hasAlphaChannel())
        return true;
    // In this format a pixel is one 32-bit QRgb, which the cast of the scan lines below relies on.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

}  // namespace

// The base class takes the new pixmap item first; m_pixmapItem is then set from the base's m_item
// and points to the same object.
OutlinedPixmapItemImpl::OutlinedPixmapItemImpl(ISceneItem* owner, QGraphicsView& view)
    : ShapeProvider(new TirvaneDrawingTools::PixmapItem(owner, QPixmap())),
      m_pixmapItem(m_item),
      m_outlineItem(new QGraphicsPathItem()),
      m_view(view)
{
    m_pixmapItem->setTransformationMode(Qt::SmoothTransformation);
    // Transparent parts of the image also count as hits, since the shape is the full rectangle and
    // not a mask of the pixels.
    m_pixmapItem->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    // Half a step above the outline, so the image covers the part of the pen stroke that falls
    // beneath it.
    m_pixmapItem->setZValue(UIDefaultValue::ZValue::Default + 0.5);
    m_outlineItem->setZValue(UIDefaultValue::ZValue::Default);
    m_outlineItem->setVisible(false);
}

OutlinedPixmapItemImpl::~OutlinedPixmapItemImpl()
{
    // Items taken out of the group are not deleted with it.
    if (m_pixmapItem->parentItem() != this)
        delete m_pixmapItem;
    if (m_outlineItem->parentItem() != this)
        delete m_outlineItem;
}

QPainterPath OutlinedPixmapItemImpl::shape() const
{
    // A path item includes its pen width in its shape, so the outline belongs to the area that can
    // be hit.
    return mapFromItem(m_outlineItem, m_outlineItem->shape());
}

bool OutlinedPixmapItemImpl::PixmapIsRectangular() const
{
    return m_sourceRectangular;
}

QPainterPath OutlinedPixmapItemImpl::GetShape() const
{
    return m_computed;
}

QRectF OutlinedPixmapItemImpl::GetItemBoundingRect() const
{
    return m_outlineItem->boundingRect();
}

// Turns the outline thickness into a pen width. Under the absolute policy the thickness is the
// width itself; otherwise it is a share of the shorter side, so 0.1 on a 400 by 300 image gives
// 30.
double OutlinedPixmapItemImpl::SideFactor(const QSizeF& size)
{
    return CopyPasteOptions::OutlinePolicyAbsolute() ? 1.0 : std::min(size.width(), size.height());
}

// Margins the shadow needs around the item, in scene units: offsets and blur are divided by the
// view's zoom. The side the shadow falls towards gets blur plus offset, the opposite side blur
// minus offset but not below zero. With zoom 2, x offset 10, y offset 0 and blur radius 20, dx is
// 5 and r is 6.5, so after truncation right is 11, left 1, top and bottom 6.
TirvaneDrawingTools::RectAdjustment OutlinedPixmapItemImpl::GetRectAdjustment() const
{
    TirvaneDrawingTools::RectAdjustment margins;
    const auto* shadow = dynamic_cast<const QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!shadow)
        return margins;
    const double z = m_view.transform().m11() > 0 ? m_view.transform().m11() : 1.0;
    const double dx = std::round(shadow->xOffset() / z);
    const double dy = std::round(shadow->yOffset() / z);
    const double r = shadow->blurRadius() * 0.65 / z;
    const auto towards = [r](double offset) { return r + std::fabs(offset); };
    const auto away = [r](double offset) { return std::max(0.0, r - std::fabs(offset)); };
    margins.left = static_cast<int>(dx < 0 ? towards(dx) : dx > 0 ? away(dx) : r);
    margins.right = static_cast<int>(dx > 0 ? towards(dx) : dx < 0 ? away(dx) : r);
    margins.top = static_cast<int>(dy < 0 ? towards(dy) : dy > 0 ? away(dy) : r);
    margins.bottom = static_cast<int>(dy > 0 ? towards(dy) : dy < 0 ? away(dy) : r);
    return margins;
}

void OutlinedPixmapItemImpl::SetTransform(const QTransform& transform)
{
    ShapeProvider::SetTransform(transform);
    // The path is read after the base has taken the transform, so the outline follows the new
    // geometry.
    m_outlineItem->setPath(ShapeProvider::GetShape());
    UpdateShape();
}

void OutlinedPixmapItemImpl::SetPixmap(const QPixmap& pixmap)
{
    // A QGraphicsItemGroup updates its bounding rectangle when members are added or removed, not
    // when they change. The children are therefore taken out, altered and put back.
    prepareGeometryChange();
    if (m_outlineItem->parentItem() == this)
        removeFromGroup(m_outlineItem);
    if (m_pixmapItem->parentItem() == this)
        removeFromGroup(m_pixmapItem);
    m_source = pixmap;
    m_sourceRectangular = IsOpaque(pixmap);
    m_pixmapItem->SetPixmap(pixmap);
    // Without an image the children stay outside the group, which is the case the destructor looks
    // for.
    if (pixmap.isNull())
        return;
    RoundCornersImpl();
    ShapeProvider::Setup();
    m_outlineItem->setPath(ShapeProvider::GetShape());
    addToGroup(m_outlineItem);
    addToGroup(m_pixmapItem);
    UpdateShape();
}

// Rounds the shown pixmap, starting from the source each time so that repeated calls do not add
// up. For 400 by 300 and a rounding of 0.5 the radius is 300 * 0.5 * 0.5 = 75; a rounding of 1
// gives 150, half the shorter side. Images with transparent pixels are left as they are.
void OutlinedPixmapItemImpl::RoundCornersImpl()
{
    if (!PixmapIsRectangular())
        return;
    if (std::fabs(m_rounding) <= SHAPE_EPSILON) {
        m_pixmapItem->SetPixmap(m_source);
        return;
    }
    const double radius = std::min(m_source.width(), m_source.height()) * m_rounding * 0.5;
    m_pixmapItem->SetPixmap(GetRoundedPixmap(m_source, radius, radius));
}

void OutlinedPixmapItemImpl::SetOutlinePen(const DovizIded::PixmapInfoDetails::RenderingType& rendering)
{
    m_thickness = rendering.outlineThickness;
    const Proc::Color& c = rendering.outlineColor;
    // Measured after the item's transform, so a relative outline grows and shrinks with the scaled
    // image.
    const QSizeF size =
        m_pixmapItem->transform().mapRect(QRectF(0, 0, m_source.width(), m_source.height())).size();
    const double width = SideFactor(size) * m_thickness;
    QPen pen(QColor(c.r, c.g, c.b, c.a));
    pen.setWidthF(width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setStyle(Qt::SolidLine);
    if (pen == m_outlineItem->pen())
        return;
    prepareGeometryChange();
    const bool grouped = m_outlineItem->parentItem() == this;
    if (grouped)
        removeFromGroup(m_outlineItem);
    m_outlineItem->setPen(pen);
    // Qt draws a pen of width 0 as a one-pixel line, so an outline of no width has to be hidden.
    m_outlineItem->setVisible(width > 0);
    if (grouped)
        addToGroup(m_outlineItem);
    UpdateShape();
}

void OutlinedPixmapItemImpl::UpdateShape()
{
    const QPainterPath provided = ShapeProvider::GetShape();
    if (std::fabs(m_thickness) <= SHAPE_EPSILON) {
        m_computed = provided;
        return;
    }
    // The image grown on every side by half the outline's width, its corners rounded by the pen.
    const QRectF bounds = provided.boundingRect();
    // With a relative thickness of 0.1 on bounds of 400 by 300, half is 15 and the result measures
    // 430 by 330.
    const double half = SideFactor(bounds.size()) * m_thickness * 0.5;
    QPainterPathStroker stroker;
    stroker.setWidth(2 * half);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroke by itself is a band along the edge; uniting it with the original path fills the
    // middle, and simplifying removes the edges left inside.
    m_computed = stroker.createStroke(provided).united(provided).simplified();
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
