#pragma once

#include <TirvaneUtil/DrawingTools/IDrawingToolProvider.h>
#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>
#include <TirvaneUtil/UI/DragAndDropBase/IDragAndDropUser.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/IWorkspaceWindowUser.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <memory>

class QGestureEvent;
class QTimer;

namespace Zelbor {
namespace Tirvane {

class DragTipController;
class IToolTip;
class IWorkspaceController;
class ToolTipManager;
class UniversalDrawingTool;

// The graphics view that shows the open document's scene. It keeps the zoom (percent, limits, step, fit
// mode) and publishes its changes through its ScalableViewEmitter, switches its scroll bars on while the
// scaled scene exceeds the viewport (then hand mode is possible and the hand tip may show), and gives every
// mouse, key, leave, context-menu and paint event to the current drawing tool before handling it itself.
// It hosts the workspace context menu, the window's drag-and-drop object and the workspace tool tips.
// Nothing thrown by a tool leaves an event handler: it is logged and the event goes to the graphics view.
// Interface thread only.
class TIRVANEUTIL_EXPORT WorkspaceView : public QGraphicsView,
                                         public DrawerEventHandlerUI,
                                         public IDragAndDropUser,
                                         public virtual IScalableView,
                                         public virtual IWorkspaceUser,
                                         public virtual IWorkspaceWindowUser
{
    Q_OBJECT

public:
    // The context menu is delayed this long while panning is possible.
    static constexpr int CONTEXT_MENU_DELAY_MS = 300;

    explicit WorkspaceView(QWidget* parent = nullptr);
    ~WorkspaceView() override;

    // The view asks for the same room whatever it shows: a wish that followed the zoomed picture would,
    // with the view's minimum-expanding policy, become its minimum and grow with each fit to a larger view.
    QSize sizeHint() const override;

    // The provider of the current drawing tool; the next document gets a forwarding tool over it.
    void Initialize(const std::weak_ptr<IDrawingToolProvider>& provider);
    // Not in hand mode, with a drawing tool and a scene.
    bool IsDrawingToolAvailable() const;
    IToolTip* GetToolTipManager() const;
    // Takes ownership; the previous controller is deleted.
    void SetDragTipController(DragTipController* controller);
    void EnableToolTip(bool enabled);
    // One zoom step in the direction of delta, as a wheel notch, without scaledByWheel.
    void wheelView(double delta);
    // The factor ScaleToPercent would apply for the percent.
    double ConvertPercentToScaleFactor(double percent) const;
    void ResetCurrentSelection();

    // IScalableView. A fit takes in the room the workspace scene asks for around the image.
    void ScaleToFit(bool fit) override;
    // Whether the view keeps the image fitted (until a zoom of another kind).
    bool IsFitting() const { return m_fitMode; }
    // The scene's room around the image changed: a fitted view fits again, and a view that shows the
    // whole image but not the room zooms out to fit both.
    void FollowFitMargins();
    void ScaleToPercent(double percent) override;
    double GetCurrentScalePercent() const override;
    int CanScale() const override;
    bool SetRestrictionForScale(ScalePolicy policy, double percent) override;
    double GetRestrictionForScale(ScalePolicy policy) const override;
    void SetScaleStep(double step) override;
    double GetScaleStep() const override;
    void SetDragMode(bool on) override;
    ScalableViewEmitter* GetEmitter() const override;
    QRectF GetSceneRect() const override;
    QRect GetViewRect() const override;
    void HandleWheelEvent(QWheelEvent* event) override;

    // Builds the forwarding tool for the document and listens to its frames (until the next document).
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    // The window fills the context menu.
    void SetWorkspaceWindow(IWorkspaceWindow* window) override;

    void OpenImage(const QPixmap& pixmap) override;
    void OpenFile(const QString& path) override;

    // Whether the early picture of a file being opened is shown.
    bool IsShowingOpeningPreview() const;

signals:
    void changeBrushSize(bool larger);
    void nextFileArrow();
    void prevFileArrow();
    void nextFilePage();
    void prevFilePage();
    void delFile();
    void openFile(const QString& path);
    void openImage(const QPixmap& pixmap);

public slots:
    void EnableDragTip(bool enabled) override;
    void SetFocus(bool focus);
    // While the editing core is busy (CORE_DRAWER_LOCK) the drawing tool gets no presses, double clicks,
    // keys or moves without a stroke: each would wait for the work with the window frozen.
    void OnCoreDrawerLock(bool locked);
    void onUpdateCursor();
    void OnGuideWidgetActivated(bool active);
    void OnContextMenu();
    void OnGetDrag(DragAndDropBase*& drag);
    // Shows the early picture of a file being opened, stretched over the whole image's size in scene
    // coordinates and fitted into the view as the document will be, at once (the open holds the event
    // loop), until the next document (or none) arrives.
    void ShowOpeningPreview(const QImage& picture, const QSize& size);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void gestureEvent(QGestureEvent* event);

private:
    // The image with the room the workspace scene asks for around it.
    QRectF FitRect() const;
    bool InHandMode() const;
    bool HasToolAndScene() const;
    bool IsLeftButtonDown() const;
    // The percent after one step in the direction of the sign.
    double SteppedPercent(int sign) const;
    void CheckDragModeForEnabled(bool notify);
    // Sends a synthesized left-button event of the type to the view's own handlers at the cursor.
    void SendLeftButton(QEvent::Type type);
    // Stops listening to the document the view registered with.
    void UnregisterFromDocument();
    // Gives the document's canvas the early picture shown while it was opened, when it shows that frame.
    void HandOverOpeningPreview(const std::shared_ptr<IWorkspaceController>& document);

    bool m_dragPossible = false;
    bool m_scrollBarLock = false;
    bool m_fitMode = false;
    bool m_scaling = false;
    double m_scaleStep = 0;
    double m_minimum = 100;
    double m_maximum = 100;
    SP<UniversalDrawingTool> m_tool;
    std::weak_ptr<IDrawingToolProvider> m_provider;
    std::unique_ptr<ToolTipManager> m_toolTipManager;
    std::unique_ptr<DragTipController> m_dragTip;
    QMenu m_contextMenu;
    std::unique_ptr<QContextMenuEvent> m_pendingContextMenu;
    QPointer<QTimer> m_contextMenuTimer;
    QPointer<ScalableViewEmitter> m_emitter;
    DragAndDropBase m_dragAndDrop;
    // The document whose drawer events the view listens to.
    std::weak_ptr<IWorkspaceController> m_listenedDocument;
    // The left button as the view's own mouse events last reported it.
    bool m_leftButtonDown = false;
    bool m_coreBusy = false;
    // A stroke began before the core became busy: its moves and release still reach the tool.
    bool m_strokeBeforeBusy = false;
    // The scene of the early picture while a file opens.
    QPointer<QGraphicsScene> m_openingPreview;
};

}  // namespace Tirvane
}  // namespace Zelbor
