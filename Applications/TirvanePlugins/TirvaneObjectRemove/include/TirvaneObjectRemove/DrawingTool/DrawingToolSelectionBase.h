#pragma once

#include <TirvaneObjectRemove/TirvaneObjectRemoveExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
class DrawingToolEventer;
}  // namespace TirvaneDrawingTools
namespace TirvaneObjectRemove {

// The base of the object removal's paint tools: a press is first shown to the click reporter (a right
// click inside the selection enables the Edit menu's copy), then to the stroke brush. Leaving, keys,
// context menus and double clicks are not consumed.
class TIRVANEOBJECTREMOVE_EXPORT DrawingToolSelectionBase : public TirvaneDrawingTools::DrawingToolBaseBrush
{
    Q_OBJECT

public:
    DrawingToolSelectionBase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolSelectionBase() override;

    bool HandleLeaveEvent(QEvent*) override { return false; }
    bool HandleKeyReleaseEvent(QKeyEvent*) override { return false; }
    bool HandleContextMenuEvent(QContextMenuEvent*) override { return false; }
    bool HandleMousePressEvent(QMouseEvent* event) override;

    TirvaneDrawingTools::DrawingToolEventer& GetEventer() const;

protected:
    // Shows the press to the click reporter only.
    void ReportPress(QMouseEvent* event);

private:
    std::unique_ptr<TirvaneDrawingTools::DrawingToolEventer> m_eventer;
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
