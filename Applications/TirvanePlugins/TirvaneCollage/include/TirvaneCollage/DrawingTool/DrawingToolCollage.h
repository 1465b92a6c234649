#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseShape.h>

#include <TirvaneUtil/DrawingTools/INeedsCaching.h>

#include <EditCore/Shapes/CollageInfo.h>

#include <QSize>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class CollageGroupItem;
class CollageHelper;
class CollageImageGroupItem;
class EditImageHelper;

// The drawing tool of the COLLAGE mode. It keeps the document's collage record and cell records, their
// scene items (one collage group, one cell per cell record) and the layout in step; the panel's records
// arrive over SET_COLLAGE (a finished change is stored, building the document's transparent canvas of
// the grid's size when the size changes) and APPLY_COLLAGE renders the collage into the image. The mouse
// goes to the scene items.
//
// Cells of a grid that lacks them stay hidden with their photographs, and show again when a grid with
// enough cells returns; a cell record whose index has no cell in the current layout stays hidden.
class TIRVANECOLLAGE_EXPORT DrawingToolCollage : public TirvaneDrawingTools::DrawingToolBaseShape,
                                                 public virtual INeedsCaching
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    DrawingToolCollage(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolCollage() override;

    // Renders the document's collage into its picture, as APPLY_COLLAGE does: on the calling thread, the
    // document locked meanwhile.
    static void RenderInto(DovizIded::IDovizIdedDrawer& drawer);

    void cancelDrawing() override {}
    bool HandleMousePressEvent(QMouseEvent*) override { return false; }
    bool HandleMouseMoveEvent(QMouseEvent*) override { return false; }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return false; }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent*, QPaintDevice*) override {}
    void HandleResetWorkspaceController() override;

    CollageGroupItem* GetCollageItem() const;
    const std::vector<CollageImageGroupItem*>& GetImageItems() const;
    const CollageHelper& GetHelper() const;
    EditImageHelper& GetImageEditor() const;
    // The canvas size last built; (-1, -1) when unknown.
    QSize GetCachedSize() const;

public slots:
    void OnSetCollage(const DovizIded::CollageInfo& info, bool changeFinished);
    void OnApplyCollage();
    // The collage's own side of RENDERING_STARTED and DRAG_MODE_ACTIVATED (the base suspends the items):
    // the painters draw in scene coordinates while the document renders, and the cells take no gesture
    // in hand mode.
    void OnCollageRenderingStarted(bool started);
    void OnCollageDragModeActivated(bool active);

protected:
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary&) override {}
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    ISceneItem* CreateItem(const DovizIded::ShapeInfo& record) override;

private:
    struct Impl;

    bool UpdateHelper(const DovizIded::CollageInfo& info);
    void Replay(std::int32_t kind);
    void ShowCell(CollageImageGroupItem& cell) const;
    // Every cell the document shows takes its outline from the layout the helper holds now.
    void LayOutCells() const;
    void SetCollage(const DovizIded::CollageInfo& collage);
    std::vector<DovizIded::ShapeInfo> CreateImagesInfo(const DovizIded::CollageInfo& collage) const;
    // A placed photograph's record with its centre for its cell's new size; empty when the centre stays.
    DovizIded::ShapeInfo Refitted(const DovizIded::ShapeInfo& shape, const QSizeF& from,
                                  const QSizeF& to) const;
    // The pixel size of a cell's photograph; empty without one.
    QSize PhotoSize(std::int32_t id) const;
    void CreateCustomFrameWithShape(const DovizIded::CollageInfo& collage, const QSize& size);
    void ResetCustomFrame();

    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
