#pragma once

#include <TirvaneUtil/DrawingTools/IBasePaintBrushSettings.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Tirvane {

// A brush of a size, softness, target index and opacity (0 to 255); a negative argument keeps the editing
// core's default.
class TIRVANEUTIL_EXPORT BrushSettings : public IBasePaintBrushSettings
{
public:
    BrushSettings(int size, int softness, int index, int opacity = -1);
    ~BrushSettings() override;

    // size = size * 100 / round(zoom); a zoom below 0.5 % counts as 1 %.
    void SetScale(double zoomPercent) override;
    DovizIded::SettingsBrush* GetSettings() const override;

private:
    // Reference counted: the drawer may share it, so it is never deleted directly.
    SP<DovizIded::SettingsBrush> m_brush;
};

}  // namespace Tirvane
}  // namespace Zelbor
