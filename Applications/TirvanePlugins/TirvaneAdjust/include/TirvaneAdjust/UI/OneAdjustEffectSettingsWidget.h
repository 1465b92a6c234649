#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/UI/Sliders/CompactSliderWidget.h>
#include <TirvaneUtil/UI/Tools/OneAdjustEffectSettingsBaseWidget.h>

#include <EditCore/Effects/SettingsEffectMaskBlender.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// One adjustment slider of the adjust panel. It follows the adjust package of the document, but paints
// nothing itself: the start, every change (the whole adjustment as a mask blender, after the slider's
// hook) and the end of a change go out on the bus, where the active adjust drawing tool paints them,
// within its selection when it has one.
class TIRVANEADJUST_EXPORT OneAdjustEffectSettingsWidget
    : public OneAdjustEffectSettingsBaseWidget<CompactSliderWidget>
{
    Q_OBJECT

public:
    explicit OneAdjustEffectSettingsWidget(QWidget* parent = nullptr,
                                           Qt::WindowFlags flags = Qt::WindowFlags());
    ~OneAdjustEffectSettingsWidget() override;

signals:
    void adjustersSettingsChangeStarted();
    void adjustersSettingsChangeInProcess(const DovizIded::SettingsEffectMaskBlender& settings);
    void adjustersSettingsChangeStopped();

protected:
    void BeforePaintStart() override;
    void PaintStart() override;
    bool Paint() override;
    void PaintStop(bool unchanged) override;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
