#pragma once

#include <TirvaneDrawingTools/SceneItems/Patch/PatchList.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/DrawingTools/DrawingTool.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>
#include <EditCore/Events/ICoreEventHandler.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QGraphicsScene>
#include <QPoint>
#include <QPointer>

#include <boost/exception_ptr.hpp>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The base of the tools that paint with the mouse on the document. A left-button stroke becomes painter
// calls (PaintStart at the press, Paint per move, PaintStop at the release); each patch the painter
// reports is shown on the scene until the drawer's next frame contains it.
//
// A painter call that throws ends the stroke: an opened run is cancelled, the patches are dropped, the
// canvas shows the current frame again (resetFrame), the cursor is restored, the tool goes idle and what
// was thrown goes out once over THROW.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolBaseBrush : public DrawingTool,
                                                        public virtual DrawerEventHandlerUI
{
    Q_OBJECT

public:
    DrawingToolBaseBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBaseBrush() override;

    void cancelDrawing() override {}
    bool HandleKeyPressEvent(QKeyEvent*) override { return false; }
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent*, QPaintDevice*) override {}

    // Shows a patch obtained by other means; resetFrame() when the list refuses it.
    void ApplyPatch(const DovizIded::IDovizIdedDrawerPainter::PaintPatch& patch);

    bool IsPainting() const { return m_painting; }
    const PatchList& GetPatchList() const { return m_patchList; }

    // The scene point of a viewport position: mapped from the whole pixel, truncated toward zero.
    QPoint ScenePoint(const QPoint& viewportPosition) const;

signals:
    void resetFrame();
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;

    DovizIded::IDovizIdedDrawerPainter& Painter() const;
    // After a painter call threw (error): cancels the run when one is open, drops the patches, shows the
    // current frame again and reports the error over THROW once. The stroke is over.
    void EndAfterFailure(const boost::exception_ptr& error, bool runOpen, const char* during);

private:
    QPointer<QGraphicsScene> m_scene;
    Util::ImageUtils m_imageUtils;
    PatchList m_patchList;
    bool m_painting = false;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
