#pragma once

#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
class IPaintTool;
namespace TirvaneBackgroundRemove {

// The eight paint modes of the background-removal panel as it hands them to the paint-mode registry: each
// mode's button (the drag and lasso modes have invisible activators), the brush settings read from its
// page's sliders when the mode starts, and how its painter is configured.
class PanelPaintModes
{
public:
    static void Register(IPaintTool& registry, Ui_EraseBackgroundToolsWidget& ui,
                         EraseBackgroundToolsWidget::Impl& state);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
