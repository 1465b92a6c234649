#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// What the what's-new button's configuration drives.
class TIRVANEUI_EXPORT IAdButtonConfigurable
{
public:
    // Wires the click: with onlyOpen a click only opens the news page; otherwise a click that reaches the
    // internet is remembered and hides the button.
    virtual void Configure(bool onlyOpen) = 0;
    // Hides the button for the rest of the run.
    virtual void Hide() = 0;
    // Gives the button the picture strip at path (normal, hover, pressed, disabled side by side).
    virtual void SetButtonImage(const QString& path) = 0;
    virtual ~IAdButtonConfigurable();
};

}  // namespace Tirvane
}  // namespace Zelbor
