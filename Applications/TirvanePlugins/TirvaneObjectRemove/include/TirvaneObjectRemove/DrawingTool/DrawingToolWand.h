#pragma once

#include <TirvaneObjectRemove/DrawingTool/DrawingToolSelectionBase.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

// The magic wand: a click selects the connected area of similar colour around it (the painter's
// tolerance); its tip describes the tool.
class TIRVANEOBJECTREMOVE_EXPORT DrawingToolWand : public DrawingToolSelectionBase,
                                                   public virtual IToolTipProvider
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolWand(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolWand() override;

    void updateCursor() override;
    QString GetDescription() const override;
    std::string GetSettingsName() const override;
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
