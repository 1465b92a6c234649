#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Painters/SettingsBrush.h>

namespace Zelbor {
namespace Tirvane {

// The brush a paint mode needs, carried from a tool panel to the paint-mode registry.
class TIRVANEUTIL_EXPORT IBasePaintBrushSettings
{
public:
    virtual ~IBasePaintBrushSettings();
    // Scales the brush to the view's zoom in percent, once per object.
    virtual void SetScale(double zoomPercent) = 0;
    virtual DovizIded::SettingsBrush* GetSettings() const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
