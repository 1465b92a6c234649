#pragma once

#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
class DrawingToolEventer;
}  // namespace TirvaneDrawingTools
namespace TirvaneAdjust {

// The magic wand: a left click starts the painter's run at the clicked point, and the wand painter selects
// the area of similar colour around it; a right click only tells the window whether it landed inside the
// selection (SELECTED_AREA_CLICKED_INSIDE). Its tip describes the tool. The click reporter is a member:
// both it and the brush base are QObjects.
class TIRVANEADJUST_EXPORT DrawingToolWand : public DrawingToolBaseBrushEffect,
                                             public virtual IToolTipProvider
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolWand(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolWand() override;

    bool HandleMousePressEvent(QMouseEvent* event) override;
    void updateCursor() override;

    QString GetDescription() const override;
    std::string GetSettingsName() const override;

    TirvaneDrawingTools::DrawingToolEventer& GetEventer() const;

private:
    std::unique_ptr<TirvaneDrawingTools::DrawingToolEventer> m_eventer;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
