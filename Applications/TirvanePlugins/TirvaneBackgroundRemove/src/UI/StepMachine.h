#pragma once

#include "UI/PanelPart.h"

namespace Zelbor {
namespace DovizIded {
class ForegroundInfo;
}  // namespace DovizIded
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The background-removal panel's step machine: which page is shown and what entering it does, the page the
// document's events and the tool's activation call for, leaving the tool with unfinished work, and the
// reset of a removal back to its edge mask. The document is the source of truth: the step is read back
// from it, never remembered apart from it.
class StepMachine : public PanelPart
{
public:
    using PanelPart::PanelPart;

    // The page the user moved to: step 3 replaces the background at once, step 2 keeps the step-1
    // selection and undoes a removal, step 1 brings the step-1 selection back.
    void OnStepChanged(int step);
    // Shows the page without re-applying anything; step 3 reads the edges and the background back from
    // the document, step 1 the state of Reset and of the copy action.
    void ActivateStep(EraseBackgroundToolsWidget::StepMode mode);
    // The tool shown: the step of the document with its brush chosen.
    void Activate();
    // A tool change or a paste asked for: work that would be lost is confirmed first; a refusal leaves
    // response.accepted false.
    void RequestToolChange(RequestResponse& response);
    // The page and brush a frame event or a lasso record of this tool calls for.
    void FollowFrame(const EraseBackgroundToolsWidget::DrawerEventFrame& event);
    void FollowShape(const EraseBackgroundToolsWidget::DrawerEventShapeItem& event);

    // Takes the effects package back to the one below the removal, keeping the edge mask or not.
    void ResetWithSaveMask(bool keepMask);
    // The cut-out object is no longer drawn by the drawer while the tool is away.
    void CleanUpInUseItem();

private:
    // The step-1 selection kept when step 2 was entered, or the selection as it is when none was kept.
    void RestoreSelection();
    // The edge sliders at the cut-out object's values, without reporting a change.
    void ShowEdges(const DovizIded::ForegroundInfo& object);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
