#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <AppFrame/Actions/HotkeyButtonHandler.h>

namespace Zelbor {
namespace Tirvane {

// The application's button handler: tagged buttons take their hotkey as the base handler gives it, and
// their tool tips show it, "Open (Ctrl+O)".
class TIRVANEUTIL_EXPORT CustomHotkeyButtonHandler : public App::HotkeyButtonHandler
{
    Q_OBJECT

public:
    static const QString TOOLTIP_TEMPLATE;  // "%1 (%2)"

    explicit CustomHotkeyButtonHandler(QObject* parent = nullptr);
    ~CustomHotkeyButtonHandler() override;

protected:
    // Shows the tool tip of a tagged button with its key text; every other event goes to the base
    // handler, which reports applied hotkeys. Only a tool tip shown here is consumed.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
