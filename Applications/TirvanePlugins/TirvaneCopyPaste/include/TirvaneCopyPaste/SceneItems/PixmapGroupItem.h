#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneDrawingTools/SceneItems/PixmapGroupItemBase.h>
#include <TirvaneDrawingTools/SceneItems/TransBoundable.h>

#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>

#include <EditCore/Shapes/PixmapInfo.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

class OutlinedPixmapItem;
class OutlinedPixmapItemImpl;

// A pasted image lying over the picture until it is applied into it or dropped: the document's pixmap
// shape record (kind 128) shown with its opacity, rounded corners, outline and drop shadow, moved,
// turned and scaled through its grips, with a close button. A new image larger than the scene is scaled
// down once so that it fits with its buttons. Copy and cut put the pasted image on the clipboard.
class TIRVANECOPYPASTE_EXPORT PixmapGroupItem : public TirvaneDrawingTools::PixmapGroupItemBase,
                                                public virtual ITransBoundable
{
    Q_OBJECT

public:
    // The smallest scale a new image is fitted to.
    static constexpr double MinimumFitScale = 0.05;
    // The shadow's alpha.
    static constexpr int ShadowAlpha = 180;

    PixmapGroupItem(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer,
                    const DovizIded::PixmapInfo& record, QGraphicsItem* parent);
    ~PixmapGroupItem() override;

    void SetViewScale(double scale) override;
    void OnMenuActionTriggered(MenuActionType actionType) override;
    void ScaleChanged() override;
    DovizIded::ScaleType ComputeScale(const QSizeF& target) const override;
    void TransBoundableUpdate() override;
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    const DovizIded::ShapeInfoBase& GetSettings() const override { return m_record; }
    DovizIded::ShapeInfoBase& GetSettings() override { return m_record; }

    // ITransBoundable
    QColor GetPadColor() const override;
    bool IsInside() const override;
    bool HasRegion() const override;
    QRegion GetRegion() const override;
    QRectF GetTransBoundRect() const override;

    // Applies the image into the picture: the document's frame rendered with only the picture and this
    // image visible becomes the new image, and the record leaves the document. Hidden items show again
    // whatever happens; what the document throws goes on to the caller.
    void Paste();

    // Fits a new image into the scene (see above); run once after construction.
    void CheckScale();
    // Loads the document's image of the record, or drops the pixmap while the record is not saved.
    void LoadPixmap();

    OutlinedPixmapItem* GetOutlinedItem() const { return m_outlined; }
    OutlinedPixmapItemImpl* GetImpl() const;
    const DovizIded::PixmapInfo& GetRecord() const { return m_record; }
    int GetLoadCount() const { return m_loads; }

signals:
    void copyFrameToClipboard(const SP<const Proc::IDataVideo>& frame);

public slots:
    // The shadow for the view's scale, or for the image's (while the document renders).
    void UpdateShadow(bool ignoreViewScale);
    void UpdateShadow() { UpdateShadow(false); }

private:
    void CopySource();
    void SendRecord();

    DovizIded::PixmapInfo m_record;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    OutlinedPixmapItem* m_outlined;
    std::unique_ptr<TirvaneDrawingTools::TransBoundable> m_bounds;
    int m_loads = 0;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
