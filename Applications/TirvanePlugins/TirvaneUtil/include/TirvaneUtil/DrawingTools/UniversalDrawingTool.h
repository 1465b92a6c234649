#pragma once

#include <TirvaneUtil/DrawingTools/IDrawingToolProvider.h>
#include <TirvaneUtil/DrawingTools/IRequestCurrentDrawingTool.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

// The one stable drawing tool the workspace view talks to: every call goes to the provider's current tool,
// fetched anew each time. Key presses no tool consumed are offered to the panels over the bus.
class TIRVANEUTIL_EXPORT UniversalDrawingTool : public IDrawingTool, public IWorkspaceUser
{
    Q_OBJECT

public:
    explicit UniversalDrawingTool(const std::weak_ptr<IDrawingToolProvider>& provider);
    ~UniversalDrawingTool() override;

    void setActive(bool active) override;
    bool HandleLeaveEvent(QEvent* event) override;
    bool HandleKeyPressEvent(QKeyEvent* event) override;
    bool HandleKeyReleaseEvent(QKeyEvent* event) override;
    bool HandleContextMenuEvent(QContextMenuEvent* event) override;
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    bool HandleMouseDoubleClickEvent(QMouseEvent* event) override;
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;
    void HandleResetWorkspaceController() override;
    void updateCursor() override;
    QPixmap GetCursorImage(double scale, CursorType type) const override;

    // Stores the document and lets the provider make a current tool for it.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

signals:
    void unhandledKeyEvent(QKeyEvent* event);

public slots:
    // Quiet when the provider is gone.
    void cancelDrawing() override;
    void OnRequestCurrentDrawingTool(IRequestCurrentDrawingTool& request);

private:
    // std::logic_error when the provider is gone.
    SP<IDrawingTool> GetCurrentDrawingTool() const;

    RefCountImpl m_refCount;
    std::weak_ptr<IDrawingToolProvider> m_provider;
};

}  // namespace Tirvane
}  // namespace Zelbor
