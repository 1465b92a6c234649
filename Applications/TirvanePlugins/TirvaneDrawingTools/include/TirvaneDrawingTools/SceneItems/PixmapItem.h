#pragma once

#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QGraphicsPixmapItem>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The scene item that shows a pixmap. When the view scales it, it paints a copy resampled by the
// runtime's resizer instead of letting the painter scale the pixmap, and keeps that copy until the
// pixmap or the on-screen size changes. 1:1 views, pixmaps under 10 pixels on a side, magnified pixmaps
// larger than the viewport and fast paint mode are painted plainly.
class TIRVANEDRAWINGTOOLS_EXPORT PixmapItem : public SceneGraphicsItemT<QGraphicsPixmapItem>
{
public:
    // The parent argument is not used: the item starts without a parent (its group adds it).
    PixmapItem(ISceneItem* owner, const QPixmap& pixmap, QGraphicsItem* parent = nullptr);
    ~PixmapItem() override;

    void SetPixmap(const QPixmap& pixmap);
    void SetFastPaint(bool fast);

    QPainterPath shape() const override;
    QRectF GetTransformedBoundingRect() const;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The last resampled copy (null before the first) and how many copies were made.
    const QPixmap& GetCache() const { return m_cache; }
    int GetResampleCount() const { return m_resamples; }

    // The horizontal and vertical scale of a transform made of scaling and rotation.
    static void ScalesOf(const QTransform& transform, double& sx, double& sy);

private:
    QPixmap m_cache;
    SP<Proc::IOneInputEffectVideo> m_resizer;
    bool m_dirty = false;
    bool m_fastPaint = false;
    int m_resamples = 0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
