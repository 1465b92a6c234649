/*
 * A click tool that answers a click on the picture with a single inpaint effect.
 * DrawingToolClickBrush handles the mouse press and runs the stroke; this class fills in the
 * effect through GetEffectsForClick and, when it is switched on or off, signals which progress bar
 * widget is wanted.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolBlemishRemove.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Effects/InpaintSettings.h>

#include <PictureParams/SettingsEffectInpaint.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolBlemishRemove::DrawingToolBlemishRemove(QGraphicsView& view,
                                                   const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolClickBrush(view, drawer)
{
    // Announces the signal under its connector ID, so setActive can emit without knowing who
    // receives it.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SET_PROGRESS_BAR_WIDGET, this,
                                            SIGNAL(setProgressBarWidget(ProgressBarWidgetType)), false);
}

DrawingToolBlemishRemove::~DrawingToolBlemishRemove() = default;

SP<IDrawingTool> DrawingToolBlemishRemove::Create(QGraphicsView& view,
                                                  const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBlemishRemove(view, drawer));
}

void DrawingToolBlemishRemove::setActive(bool active)
{
    emit setProgressBarWidget(active ? ProgressBarWidgetType::None : ProgressBarWidgetType::Dialog);
}

std::vector<DovizIded::IEffectSettings::Ptr> DrawingToolBlemishRemove::GetEffectsForClick(
    const QPointF&) const
{
    Proc::SettingsEffectInpaint inpaint;
    // The strength is the same wherever the click lands, which is why the point goes unused.
    inpaint.Value = 15.0;
    return {DovizIded::IEffectSettings::Ptr(new DovizIded::InpaintSettings(inpaint))};
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
