#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvaneDrawingTools/SceneItems/PixmapGroupItemBase.h>
#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>
#include <TirvaneDrawingTools/SceneItems/ShapeProvider.h>

#include <EditCore/Shapes/ForegroundInfo.h>

#include <QPointF>

#include <memory>

namespace Zelbor {
namespace Proc {
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The cut-out object over the new background: a pixmap shape group on the document's foreground record
// (kind 256) that moves, turns and scales. It shows the document's picture of the object, or a live
// frame the document reports until the record changes again; on first display it fits the view to the
// object once. A move of an object that adapts to the background under it renders the object again at
// the new place before the record goes back to the document.
class TIRVANEBACKGROUNDREMOVE_EXPORT PixmapGroupItem : public TirvaneDrawingTools::PixmapGroupItemBase
{
    Q_OBJECT

public:
    // The object's pixmap item, which also gives the group its outline.
    class TIRVANEBACKGROUNDREMOVE_EXPORT PixmapItemShapeProvider : public TirvaneDrawingTools::PixmapItem,
                                                                   public TirvaneDrawingTools::ShapeProvider
    {
    public:
        PixmapItemShapeProvider(ISceneItem* owner, const QPixmap& pixmap);
        ~PixmapItemShapeProvider() override;

        void SetPixmap(const QPixmap& pixmap);
        QRectF GetItemBoundingRect() const override;
    };

    PixmapGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& drawer, const QPixmap& pixmap,
                    const DovizIded::ForegroundInfo& record, QGraphicsItem* parent);
    ~PixmapGroupItem() override;

    void Setup(const DovizIded::ShapeInfoBase& record) override;
    const DovizIded::ShapeInfoBase& GetSettings() const override { return m_record; }
    DovizIded::ShapeInfoBase& GetSettings() override { return m_record; }
    MenuActionType GetMenuActionType() const override { return Copy; }
    void Apply() override;

    void LoadPixmap();
    // Fits the view to the object and its rotate grip once in the item's life.
    void CheckScale();
    // Shows a live frame of the object until the next Setup.
    void SetVideo(const SP<Proc::IDataVideo>& frame);

    // The zoom, in percent, that fits an object reaching beyond a frame of width by height into a viewport
    // of viewWidth by viewHeight pixels: P is the object's rectangle, G the object with its grips (scene
    // coordinates). Never below minimumPercent.
    static double FitPercent(const QRectF& P, const QRectF& G, double width, double height, double viewWidth,
                             double viewHeight, double minimumPercent);

    PixmapItemShapeProvider* GetProvider() const { return m_provider; }
    int GetLoadedImageVersion() const { return m_loadedVersion; }
    bool IsViewFitted() const { return m_viewFitted; }

signals:
    void copyFrameToClipboard(const SP<const Proc::IDataVideo>& frame);

public slots:
    void OnMenuActionTriggered(MenuActionType actionType) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void RenderMovedObject();

    DovizIded::ForegroundInfo m_record;
    PixmapItemShapeProvider* m_provider = nullptr;
    QPointF m_pressPosition;
    bool m_reload = false;
    bool m_viewFitted = false;
    int m_loadedVersion = -1;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
