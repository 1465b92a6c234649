#pragma once

#include <TirvaneRetouch/DrawingTool/DrawingToolClickBrush.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <QPointer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

class IRetouchSetting;
class ReshapeSetting;

// The slim and fat clicks: the reshape item's effect of the active mode at the click.
class TIRVANERETOUCH_EXPORT DrawingToolReshapeClickBrush : public DrawingToolClickBrush
{
    Q_OBJECT

public:
    DrawingToolReshapeClickBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolReshapeClickBrush() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    void updateCursor() override;
    std::vector<DovizIded::IEffectSettings::Ptr> GetEffectsForClick(const QPointF& point) const override;

public slots:
    void OnInitDrawingTool(IRetouchSetting* retouch);

private:
    QPointer<ReshapeSetting> m_setting;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
