/*
 * Computes the outline of a pixmap item as a painter path and caches it for GetShape. SetTransform
 * refreshes the cache itself, but after a change of pixmap Setup has to be called, since GetShape
 * only returns the stored path. Large or intricate masks are traced on a reduced copy to limit the
 * work.
 */
#include <TirvaneDrawingTools/SceneItems/ShapeProvider.h>

#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <QBitmap>
#include <QGraphicsPixmapItem>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

constexpr qint64 EXACT_OUTLINE_MAX_PIXELS = 4000000;
constexpr int EXACT_OUTLINE_MAX_ELEMENTS = 1000;
constexpr int OUTLINE_APPROXIMATION_SIDE = 300;

QPainterPath ApproximateOutline(const QPixmap& pixmap)
{
    const QPixmap small = pixmap.scaled(OUTLINE_APPROXIMATION_SIDE, OUTLINE_APPROXIMATION_SIDE,
                                        Qt::KeepAspectRatio, Qt::FastTransformation);
    QGraphicsPixmapItem probe(small);
    probe.setShapeMode(QGraphicsPixmapItem::MaskShape);
    QPainterPath path = probe.shape().simplified();
    const QRectF bounds = path.boundingRect();
    // A fully transparent pixmap has an empty outline, which would make the scale factors below
    // divide by zero.
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return path;
    return QTransform::fromScale(pixmap.width() / bounds.width(), pixmap.height() / bounds.height())
        .map(path);
}

}  // namespace

IShapeProvider::~IShapeProvider() = default;

ShapeProvider::ShapeProvider(PixmapItem* item) : m_item(item) {}

QPainterPath ShapeProvider::GetShape() const
{
    return m_shape;
}

QRectF ShapeProvider::GetItemRect() const
{
    const QPixmap& pixmap = m_item->pixmap();
    return QRectF(0, 0, pixmap.width(), pixmap.height());
}

RectAdjustment ShapeProvider::GetRectAdjustment() const
{
    return RectAdjustment();
}

void ShapeProvider::SetTransform(const QTransform& transform)
{
    m_item->setTransform(transform);
    Setup();
}

bool ShapeProvider::PixmapIsRectangular() const
{
    // Qt returns a null mask for a pixmap without an alpha channel, so its outline is the plain
    // rectangle.
    return m_item->pixmap().mask().isNull();
}

void ShapeProvider::Setup()
{
    const QGraphicsPixmapItem::ShapeMode mode = m_item->shapeMode();
    m_item->setShapeMode(QGraphicsPixmapItem::MaskShape);
    const QPixmap& pixmap = m_item->pixmap();
    // The product is 64-bit because 50000 x 50000 would overflow an int. The size test comes
    // first, which spares small pixmaps the mask extraction.
    if (qint64(pixmap.width()) * pixmap.height() <= EXACT_OUTLINE_MAX_PIXELS || PixmapIsRectangular()) {
        // The qualified call bypasses any override of shape() in PixmapItem.
        m_shape = m_item->QGraphicsPixmapItem::shape().simplified();
        if (m_shape.elementCount() > EXACT_OUTLINE_MAX_ELEMENTS)
            m_shape = ApproximateOutline(pixmap);
    } else {
        m_shape = ApproximateOutline(pixmap);
    }
    m_item->setShapeMode(mode);
    m_shape = m_item->transform().map(m_shape);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
