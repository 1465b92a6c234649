#pragma once

#include <TirvaneRetouch/DrawingTool/DrawingToolClickBrush.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressBarWidgetType.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The blemish click: inpaints the dab; no progress view while it is the current tool.
class TIRVANERETOUCH_EXPORT DrawingToolBlemishRemove : public DrawingToolClickBrush
{
    Q_OBJECT

public:
    DrawingToolBlemishRemove(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBlemishRemove() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    void setActive(bool active) override;
    std::vector<DovizIded::IEffectSettings::Ptr> GetEffectsForClick(const QPointF& point) const override;

signals:
    void setProgressBarWidget(ProgressBarWidgetType type);
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
