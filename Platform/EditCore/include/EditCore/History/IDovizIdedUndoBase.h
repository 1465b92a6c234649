#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/History/ResetPackageRequest.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The document's undo engine.
//
// Every change of the position is reported with a frame event (FrameUndo, FrameRedo, FrameReset, or
// FrameRefresh for a return to the image as opened) followed by an undo event, and, when the saved state
// flips, a change-to-save event. An undo or redo across a step of another tool first reports that tool
// with a tool-id event (the tool of the step undone or redone, unless the step keeps the current tool).
class EDITCORE_EXPORT IDovizIdedUndoBase : public virtual IRefCountable
{
public:
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // One step (or one group) back or forward; nothing when there is none.
    virtual void Undo() = 0;
    virtual void Redo() = 0;

    // Bytes of memory the document holds (its frames and masks); what the document cache budgets.
    virtual std::uint64_t MemorySize() const = 0;

    // The steps made between BeginGroup and EndGroup are undone and redone as one. Groups nest; the
    // outermost pair counts.
    virtual void BeginGroup() = 0;
    virtual void EndGroup() = 0;
    // Joins the steps after step up to the current one into one group, so that a change the user made in
    // several recorded steps (a tool's previews and its Apply) is undone and redone as one: one undo goes
    // back to step, one redo comes to the current step again. The steps stay as they were recorded.
    // Nothing when step is not before the current step.
    virtual void JoinSteps(int step) = 0;

    // Returns to an earlier step (ResetPackageRequest). A package leaves the document with
    // {its index, false, false, -1}; Reset All is {-1, false, false, -1}. DovizIdedException for an index
    // past the last step.
    virtual void ResetEffectsPackage(const ResetPackageRequest& request) = 0;

    ~IDovizIdedUndoBase() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
