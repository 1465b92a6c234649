#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

class QWidget;

namespace Zelbor {
namespace Tirvane {
namespace Action {

// Draws every tool box below the root in the Fusion style while the sliders inside keep the look of the
// application's style. The styles made here belong to the widgets they are given to.
TIRVANEUI_EXPORT void parseToolBoxes(QWidget* root);

}  // namespace Action
}  // namespace Tirvane
}  // namespace Zelbor
