#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>

#include <TirvaneUtil/UI/DragAndDropBase/IDragAndDropUser.h>

#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <QPainterPath>

#include <memory>

class QGraphicsScene;
class QMimeData;

namespace Zelbor {
namespace Tirvane {

class DragAndDropBase;

namespace TirvaneDrawingTools {
class AddItem;
}  // namespace TirvaneDrawingTools

namespace TirvaneCollage {

class CollageImageEditWidget;
class CollageImageHelper;
class CollageImageItem;
class IEditImageHelper;

// A collage cell on the workspace: its photograph clipped to the cell's rounded outline, an add-photo
// button while it is empty, and the gestures that change it. A press and drag pans the photograph, the
// wheel zooms it (committed 350 ms after the last step, between 1.0 and 2.0), a drag out of the cell onto
// another cell swaps the two photographs, files, pictures and links dropped from outside fill it, the
// context menu opens the file dialog (empty cell) or the cell's edit popup (enhance, turn, mirror, zoom,
// delete). Every change goes to the document as the cell's record, with a new frame where the pixels
// changed; the document's answer comes back through Setup. In hand mode the cell takes no gesture.
//
// The cell owns its placement, its drop handler and its popup (deleted first, as it reads the placement's
// record).
class TIRVANECOLLAGE_EXPORT CollageImageGroupItem : public TirvaneDrawingTools::ShapeGroupBase,
                                                    public IDragAndDropUser
{
    Q_OBJECT

public:
    // The drag format between cells; it carries no bytes: the record travels inside the process.
    static const QString MIME_FORMAT;
    static const QString NAME_ACTION;
    static const QRectF DRAG_PIXMAP_RECT;
    static constexpr int ZOOM_COMMIT_MS = 350;
    static constexpr double WHEEL_STEP = 0.025;

    // A cell without a parent item for the first view of the scene.
    static CollageImageGroupItem* Create(QGraphicsScene& scene, DovizIded::IDovizIdedDrawer& shapes,
                                         const DovizIded::TranscalableImageInfo& info,
                                         IEditImageHelper& editor);
    CollageImageGroupItem(QGraphicsScene& scene, DovizIded::IDovizIdedDrawer& shapes,
                          const DovizIded::TranscalableImageInfo& info, IEditImageHelper& editor,
                          QGraphicsItem* parent);
    ~CollageImageGroupItem() override;

    // The cell's outline (from the collage layout) and the collage's background colour.
    void SetCollageSettings(const QPainterPath& outline, const QColor& color);
    void SetEditEnabled(bool on);
    // Zoom: false previews, true sends the record to the document.
    void SetScale(double scale, bool finished);
    unsigned GetIndex() const;
    const DovizIded::TranscalableImageInfo& GetSettingsTyped() const;
    void MoveImageToCenter();
    // Whether a drag entering the cell may drop here: another cell, files, pictures or links, while the
    // cell is editable.
    bool AcceptsDrop(const QMimeData* data) const;

    // IShapeGroup
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    void SetViewScale(double scale) override;
    void SetRenderingStarted(bool started) override;
    void UpdateShapeGroup() override;
    bool IsSelected() const override { return false; }
    void Open() override;
    void SetChildrenPosition() override;
    void SetPosition(const Conf::FrameInfo& frame) override;
    const DovizIded::ShapeInfoBase& GetSettings() const override;
    DovizIded::ShapeInfoBase& GetSettings() override;
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    void SetOpacity(int) override {}
    void SetRotation(int angle) override;
    void Close() override;
    // Refused: std::runtime_error "Not implemented".
    const IMetrics& GetMetrics() const override;
    void Rotate(double delta) override;
    void Resize(double delta, const QPointF& anchor) override;
    void Resize(const QSizeF& delta, const QPointF& gripPoint) override;

    // IDragAndDropUser
    void OpenImage(const QPixmap& pixmap) override;
    void OpenFile(const QString& path) override;

    // QGraphicsItem
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    CollageImageHelper& GetPlacement() const;
    CollageImageItem* GetImageItem() const;
    TirvaneDrawingTools::AddItem* GetAddItem() const;
    CollageImageEditWidget* GetEditWidget() const;
    DragAndDropBase& GetDropHandler() const;
    double GetPendingZoom() const;
    bool IsEditEnabled() const;

public slots:
    void EnhanceImage();
    void RotateImage(bool clockwise);
    void FlipImage(bool horizontal);
    void RemoveImage();
    void SwitchWithImage(const DovizIded::TranscalableImageInfo& other);

protected:
    bool NeedBorder() const override { return false; }
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    bool sceneEvent(QEvent* event) override;
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;

private:
    struct Impl;

    void CommitZoom();
    void PlacePicture(const QPointF& centre);
    void ShowPicture();
    void StartDrag();
    // Sends one change to the document; a failure is logged and reported.
    template <class Call>
    void Change(const char* what, Call&& call);

    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
