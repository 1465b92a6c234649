#pragma once

#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QGraphicsPixmapItem>
#include <QPixmap>

#include <memory>

namespace Zelbor {
namespace Tirvane {
class ResampleThread;
namespace TirvaneDrawingTools {

// The scene item that shows a pixmap. When the view scales it, it paints a copy resampled by the
// runtime's resizer instead of letting the painter scale the pixmap, and keeps that copy until the
// pixmap or the on-screen size changes. 1:1 views, pixmaps under 10 pixels on a side, magnified pixmaps
// larger than the viewport and fast paint mode are painted plainly.
//
// For the view that shows the scene, the reduced copy of a large pixmap (over two megapixels, as a
// collage cell's photo) is made by pixel area on a thread of the item's own, as the canvas makes its
// copies: until it is ready the view draws the copy it drew before (of the former pixmap or at the former
// size) stretched, or else the pixmap scaled by the painter; the copy is taken only if the pixmap and the
// size are still the ones shown. Renders of the scene elsewhere get the copy at once.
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

    // The last resampled copy (null before the first) and how many copies were made (begun).
    const QPixmap& GetCache() const { return m_cache; }
    int GetResampleCount() const { return m_resamples; }
    // True while the view waits for a copy being made on the item's thread.
    bool IsResamplePending() const;

    // The horizontal and vertical scale of a transform made of scaling and rotation.
    static void ScalesOf(const QTransform& transform, double& sx, double& sy);

private:
    // Whether the copy at the size is made on the item's thread for this paint.
    bool ResamplesOnThread(const QWidget* widget, const QSize& size) const;
    void StartResample(const QSize& size);
    void ResampleEnded(QImage image);

    QPixmap m_cache;
    SP<Proc::IOneInputEffectVideo> m_resizer;
    bool m_dirty = false;
    bool m_fastPaint = false;
    int m_resamples = 0;
    // What the item's thread makes a copy of: the pixmap (its cache key) and the size.
    qint64 m_resamplingKey = 0;
    QSize m_resamplingSize;
    std::unique_ptr<ResampleThread> m_resampler;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
