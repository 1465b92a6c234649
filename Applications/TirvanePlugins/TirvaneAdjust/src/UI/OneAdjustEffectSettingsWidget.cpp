/*
 * Reports slider adjustments as signals instead of painting on the document itself. The
 * constructor registers the started, changing and finished signals on the drawing tools channels,
 * and the paint overrides emit them, with the current mask blender as the payload of each change.
 */
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>

#include <TirvaneDrawingTools/IObjectsConnectorID.h>

#include <EditCore/Drawer/DrawerConstants.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

OneAdjustEffectSettingsWidget::OneAdjustEffectSettingsWidget(QWidget* parent, Qt::WindowFlags flags)
    : OneAdjustEffectSettingsBaseWidget<CompactSliderWidget>(
          {DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST}, parent)
{
    // The base constructor receives only the parent, so the caller's flags are merged here with
    // those the widget already has.
    setWindowFlags(flags | windowFlags());
    using Util::ObjectsConnector;
    namespace Channels = TirvaneDrawingTools::IObjectsConnectorID;
    // The leading 2 is the code Qt's SIGNAL macro puts before a signature. These strings are not
    // checked by the compiler, so renaming a signal or changing its parameters means editing them
    // too.
    ObjectsConnector::registerEmitter(Channels::DRAWING_TOOLS_EFFECT_CHANGE_STARTED, this,
                                      "2adjustersSettingsChangeStarted()", false);
    ObjectsConnector::registerEmitter(
        Channels::DRAWING_TOOLS_EFFECT_CHANGING, this,
        "2adjustersSettingsChangeInProcess(const DovizIded::SettingsEffectMaskBlender&)", false);
    ObjectsConnector::registerEmitter(Channels::DRAWING_TOOLS_EFFECT_CHANGE_FINISHED, this,
                                      "2adjustersSettingsChangeStopped()", false);
}

OneAdjustEffectSettingsWidget::~OneAdjustEffectSettingsWidget() = default;

void OneAdjustEffectSettingsWidget::BeforePaintStart() {}

void OneAdjustEffectSettingsWidget::PaintStart()
{
    emit adjustersSettingsChangeStarted();
}

bool OneAdjustEffectSettingsWidget::Paint()
{
    const DovizIded::IEffectSettings::Ptr settings = GetEffectSettings()();
    DovizIded::SettingsEffectMaskBlender blender =
        dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(settings->GetEffectSettingsRef());
    // The hook works on the local copy and runs before the emit, so its changes reach the
    // receivers while the widget's own settings stay untouched.
    if (GetMaskBlenderHook())
        GetMaskBlenderHook()(blender);
    emit adjustersSettingsChangeInProcess(blender);
    return true;
}

void OneAdjustEffectSettingsWidget::PaintStop(bool)
{
    emit adjustersSettingsChangeStopped();
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
