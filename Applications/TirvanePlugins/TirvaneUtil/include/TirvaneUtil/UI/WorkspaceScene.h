#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/DragAndDropBase/DragHandler.h>
#include <TirvaneUtil/UI/SceneBackgroundMode.h>

#include <TirvanePluginsInt/IScene.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/IDrawable.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Util {
class ImageUtils;
}  // namespace Util
namespace Tirvane {

class BorderDashItem;
class CanvasItem;
class IWorkspaceController;

// The graphics scene of one open document: the canvas with the document's frame, the workspace around it
// in the scene colour, the margin that shape items sticking out of the canvas add (in their pad colour,
// its border dashed over them), the flattening of everything into one frame for the editing core, and
// the copy and paste of selected shape items as text.
class TIRVANEUTIL_EXPORT WorkspaceScene : public IScene, public DovizIded::IDrawable, public DragHandler
{
    Q_OBJECT

public:
    // The colour of the workspace around the image until the theme sets another.
    static const QColor COMMON_BACKGROUND_COLOR;
    // The entry under which each copied item is written.
    static const std::string COPIPASTE_SERIALIZE_SHAPE_NAME;
    // Pasted text longer than this is refused.
    static constexpr std::size_t MAX_PASTE_TEXT_SIZE = 16 * 1024 * 1024;

    // Builds the scene's shape items from the document's shape records; called when the scene is made
    // and whenever the document announces that everything is new (it must replace the items it made
    // before). The drawing-tools library installs it.
    using ShapeItemBuilder =
        std::function<void(WorkspaceScene& scene, const std::vector<DovizIded::ShapeInfo>&)>;
    static void SetShapeItemBuilder(ShapeItemBuilder builder);

    WorkspaceScene(const Util::ImageUtils& imageUtils, IWorkspaceController* controller, QObject* parent);
    ~WorkspaceScene() override;

    // The canvas re-reads the document's frame.
    void Update() const;
    QRectF GetBackgroundRect() override;
    // Grows rect by the items that stick out of the canvas, refreshes the dash region and the stored
    // background rectangle; returns the pad colour.
    QColor RecalculateBackground(QRectF rect);
    void SetBackgroungColor(const QColor& color);
    QColor GetBackgroundColor() const { return m_sceneColor; }
    SceneBackgroundMode GetBackgroundMode() const { return m_mode; }
    // The room an item needs around the image to be seen whole (a border previewed around it): a view
    // fitting the image fits it with that room, and the views follow when the room changes, or the image
    // while some room is asked for (WorkspaceView::FollowFitMargins).
    void SetFitMargins(const QMarginsF& margins);
    QMarginsF GetFitMargins() const { return m_fitMargins; }

    // The scene flattened into a frame, less the margins of crop. Interface thread only (elsewhere the
    // result is empty). Null when the image cannot be made or nothing is left after the margins.
    SP<Proc::IDataVideo> GetVideo(const Proc::CropInfo& crop) override;

    // Asks the installed builder to rebuild the shape items from the document's records.
    void RebuildShapeItems();

    CanvasItem* GetCanvasItem() const;
    BorderDashItem* GetBorderDashItem() const { return m_borderDash; }

    // The copy of the selected items as text (empty when nothing is selected), and the shape records a
    // pasted text holds (empty for a text that is not such a copy).
    std::string SerializeSelectedItems() const;
    static std::vector<DovizIded::ShapeInfo> ParsePastedShapes(const std::string& text,
                                                               const QPointF& position);

public slots:
    void onSceneBgModeChanged(SceneBackgroundMode mode);
    void onPasteSelectedSceneItemsFromClipboard(const std::string& text, const QPointF& position);
    void onCopySelectedSceneItemsToClipboard();

signals:
    void renderingStarted(bool started);
    void copySceneItemsStarted(const std::string& text);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    QRectF SourceRect() const;
    // Has the views follow the room asked for around the image.
    void FitViews();
    QGraphicsItem* DropTargetAt(const QPointF& position) const;
    SP<Proc::IDataVideo> Render(const Proc::CropInfo& crop);

    const Util::ImageUtils* m_imageUtils;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    QPointer<CanvasItem> m_canvas;
    BorderDashItem* m_borderDash;
    SceneBackgroundMode m_mode = SceneBgDefault;
    QRectF m_backgroundRect;
    QMarginsF m_fitMargins;
    bool m_rendering = false;
    QColor m_sceneColor;
};

}  // namespace Tirvane
}  // namespace Zelbor
