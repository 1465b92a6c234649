#pragma once

#include "UI/PanelPart.h"

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The background-removal panel's first page, "1. Select the object": the brush and lasso tabs and their
// buttons, the contour smoothing, Reset and the step to the edges, and the automatic segmentation with its
// pending state and its answer.
class SelectStep : public PanelPart
{
public:
    using PanelPart::PanelPart;

    // The page's controls and their connections; the lasso buttons drive the magnetic lasso over the bus.
    void Connect();
    // Switching the tab with a selection asks first, and resets the selection when the user goes on.
    void OnBeforeSelectionTabIndexChanged(int index, RejectableTabWidget::ChangeEvent& event);
    void OnResetSelectionButtonClicked();
    // Reset and the next step enabled as the document's selection allows.
    void UpdateResetSelectionState();
    void OnAutoSegmentationClicked();
    // The segmentation's part of a frame event on page 0: the not-found message and the end of the
    // pending state. The panel's own made-up event never counts as a result.
    void HandleAutoSegmentationResult(const EraseBackgroundToolsWidget::DrawerEventFrame& event);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
