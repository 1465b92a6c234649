#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace Tirvane {

// The switch that says whether the workspace view's hand-tool tip may be shown; the subclass shows it.
class TIRVANEUTIL_EXPORT DragTipController
{
public:
    DragTipController();
    virtual ~DragTipController();

    // Shows (true) or hides the tip, as far as the controller is enabled.
    virtual void ShowHandTip(bool show) = 0;

    void SetEnabled(bool enabled);
    bool IsEnabled() const;

private:
    bool m_enabled = true;
};

}  // namespace Tirvane
}  // namespace Zelbor
