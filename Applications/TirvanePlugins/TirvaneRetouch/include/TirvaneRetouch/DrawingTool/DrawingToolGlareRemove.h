#pragma once

#include <TirvaneRetouch/DrawingTool/DrawingToolClickBrush.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The glare click: lowers the luma in the brush's square around the click.
class TIRVANERETOUCH_EXPORT DrawingToolGlareRemove : public DrawingToolClickBrush
{
    Q_OBJECT

public:
    DrawingToolGlareRemove(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolGlareRemove() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    std::vector<DovizIded::IEffectSettings::Ptr> GetEffectsForClick(const QPointF& point) const override;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
