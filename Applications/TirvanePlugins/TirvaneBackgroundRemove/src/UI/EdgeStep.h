#pragma once

#include "UI/PanelPart.h"

class QAbstractButton;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The background-removal panel's second page, "2. Adjust edges": the two mask brushes with their size
// and smoothness, the refine-edge brush with its size, and the step to the removal.
class EdgeStep : public PanelPart
{
public:
    using PanelPart::PanelPart;

    void Connect();
    // The brush chosen: its sliders enabled, and the size keys handed to its size slider.
    void Choose(QAbstractButton* button);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
