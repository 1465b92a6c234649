#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/IDrawingTool.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <QColor>
#include <QCursor>

#include <memory>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {

// The base of every drawing tool: the view and the document's drawer it works on, mouse tracking, the
// brush-outline cursor and how cursors are applied to the viewport.
class TIRVANEUTIL_EXPORT DrawingTool : public IDrawingTool
{
    Q_OBJECT

public:
    DrawingTool(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingTool() override;

    void setActive(bool active) override;
    bool HandleLeaveEvent(QEvent* event) override;
    bool HandleKeyReleaseEvent(QKeyEvent* event) override;
    bool HandleContextMenuEvent(QContextMenuEvent* event) override;
    void HandleResetWorkspaceController() override;
    QPixmap GetCursorImage(double scale, CursorType type) const override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // The fill of the brush-outline cursor.
    virtual QColor GetCursorFillColor() const;

    void SetMouseTracking(bool on);
    // The drawer's brush; std::logic_error when there is none (no document, or no brush configured).
    SP<const DovizIded::SettingsBrush> GetSettings() const;
    // The view's zoom factor.
    double GetScaleFactor() const;
    // True while the view is in hand mode.
    bool DragModeActivated() const;
    // A standard cursor on the viewport, also in hand mode.
    void setCursor(Qt::CursorShape shape);
    // The brush-outline cursor; nothing in hand mode.
    void setTypedCursor(CursorType type);
    // A cursor scaled to the screen; nothing in hand mode.
    void UpdateCursorImpl(const QCursor& cursor);

public slots:
    void OnScreenDpiChanged();
    void OnBeforeResetWorkspaceController();

protected:
    QGraphicsView& m_view;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;

private:
    struct CursorState;

    RefCountImpl m_refCount;
    std::unique_ptr<CursorState> m_cursor;
};

}  // namespace Tirvane
}  // namespace Zelbor
