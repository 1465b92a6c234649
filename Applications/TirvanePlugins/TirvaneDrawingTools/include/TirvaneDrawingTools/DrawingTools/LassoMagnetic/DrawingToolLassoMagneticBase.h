#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ICallBackHelper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoInfoToolTipWidget.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Statistics/ParamListString.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

class QAction;
class QMenu;

namespace Zelbor {
namespace Tirvane {

// Edges of the view the cursor is close to.
enum Position
{
    Bottom = 1,
    Top = 2,
    Left = 4,
    Right = 8
};

namespace TirvaneDrawingTools {

class GreyRegionItem;
class LassoFinishArea;
class LassoSceneItems;
class PointButtonItem;

// The magnetic lasso: outlines that cling to the strongest colour edges while drawn, closed by returning
// to the start, Return or the context menu; afterwards their key points can be dragged, points inserted
// and deleted, and crossing outlines are merged. Adding and subtracting outlines make one selection,
// written to the document as one lasso record per completed change and rebuilt when the document reports
// that record back. The unselected area is dimmed. A derived tool names its statistics event.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolLassoMagneticBase : public DrawingToolEmpty,
                                                                public ICallBackHelper,
                                                                public virtual DrawerEventHandlerUI
{
    Q_OBJECT

public:
    enum LassoState : std::int32_t
    {
        Idle = 0,
        Drawing = 1,
        MovingPoint = 2
    };
    enum ContextAction
    {
        DeletePoint = 0,
        DeletePolygon = 1,
        CloseOutline = 2
    };

    DrawingToolLassoMagneticBase(QGraphicsView& view, SP<DovizIded::IDovizIdedDrawer> drawer);
    ~DrawingToolLassoMagneticBase() override;

    bool HandleKeyPressEvent(QKeyEvent* event) override;
    bool HandleContextMenuEvent(QContextMenuEvent* event) override;
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return false; }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return true; }
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;
    void HandleResetWorkspaceController() override;
    void updateCursor() override;

    void mouseMoveEvent(const QPointF& sceneDelta, PointButtonItem* button) override;
    void mousePressEvent(PointButtonItem* button) override;
    void mouseReleaseEvent(PointButtonItem* button) override;
    void handleContextMenu(const QPointF& screenPosition, PointButtonItem* button) override;

    // The event name of an outline's start (empty: none); may add parameters.
    virtual std::string GetStatisticsParams(DovizIded::ParamListString& parameters) const = 0;

    const LassoPolygonsHelper::PolygonList& Polygons() const { return m_polygons.Polygons(); }
    LassoState GetState() const { return m_state; }
    bool IsMinus() const { return m_minus; }
    LassoPolygon* GetCurrentPolygon() const;
    int GetCurrentIndex() const;
    QPointF GetFakePointCenter() const;
    bool IsFakePointShown() const;
    const GreyRegionItem* GetGreyRegion() const;
    QMenu* GetContextMenu() const { return m_contextMenu; }
    QAction* FindAction(ContextAction action) const;
    const SP<Proc::IDataVideo>& GetImageFrame() const { return m_imageFrame; }
    const SP<Proc::IDataVideo>& GetAlphaFrame() const { return m_alphaFrame; }
    QTimer* GetScrollTimer() const { return m_scrollTimer.data(); }
    LassoInfoToolTipWidget* GetInfoTip() const;
    // The cursor's scene point as a move would set it (for stepping without events).
    void SetCursorPoint(const QPoint& point) { m_cursorPoint = point; }

    void InitFrames();
    bool ProcessPaintMode();
    void Magnetize();
    bool MagnetizeToCorner(const QPoint& point);
    bool CheckForCorrect(bool apply);
    bool ActivatePoint(PointButtonItem* button);
    void Reset(bool removeCurrent);
    void UpdateGreyRegion();
    void UpdateFakePoint(bool show);
    bool NeedScroll(int& position) const;
    void HandleAction(ContextAction action);
    bool ButtonUnderMouse() const;
    QCursor GetLassoMagneticCursor() const;
    void HandleResetWorkspaceControllerImpl();
    void CheckIntersection();
    bool CheckSelfIntersection();

signals:
    void trackOnceEvent(const std::string& name, const DovizIded::ParamListString& parameters);
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    void OnSetLassoMinus(bool on);
    void OnCloseInfoTip();
    void OnUpdateButtonsPosition();
    void OnResetSelection();
    void OnApply();
    void OnDeleteCurrentPoint();
    void OnDeleteCurrentPolygon();
    void OnFinishPaint();
    void OnLocaleChanged();

protected:
    // The selection itself, for derived tools that fold several changes into one report.
    LassoPolygonsHelper& PolygonSet() { return m_polygons; }
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

private:
    class Impl;

    void OnScroll();
    QPoint EventScenePoint(const QPoint& viewportPosition) const;
    QPoint CursorScenePoint() const;
    QPoint& ClampIntoScene(QPoint& point) const;
    // The document's lasso record drawn again: after a write that failed.
    void RebuildFromDocument();

    SP<Proc::IDataVideo> m_imageFrame;
    SP<Proc::IDataVideo> m_alphaFrame;
    // The point under the cursor, the grey and the tip; they outlive the outlines.
    std::unique_ptr<LassoSceneItems> m_items;
    LassoPolygonsHelper m_polygons;
    std::unique_ptr<Impl> m_impl;
    QPoint m_lastPoint;
    QPoint m_cursorPoint;
    LassoState m_state = Idle;
    bool m_finishReached = false;
    bool m_minus = false;
    QPointer<QTimer> m_scrollTimer;
    QMenu* m_contextMenu = nullptr;
    std::unique_ptr<LassoFinishArea> m_finishArea;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
