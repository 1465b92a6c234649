#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Tools/ToolsId.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// A request to take the document back to an earlier step.
//
// index: the step to return to (0 the image as opened; -1 also the image as opened: Reset All).
// keepSelection: the selection mask of the current step stays.
// asUndo: true moves the undo position to the step, like undoing down to it (the later steps stay to
// be redone); false appends a reset step that shows that step (recorded as a reset, IsReset and, for a
// return to the image as opened, IsResetAll), so the return itself can be undone.
// toolsId: the tool the reset step belongs to (its preserve flag keeps the current tool when the step is
// undone); -1 for none.
struct EDITCORE_EXPORT ResetPackageRequest
{
    ResetPackageRequest() = default;
    ResetPackageRequest(std::int32_t stepIndex, bool keepSelectionMask, bool moveAsUndo, const ToolsId& tool)
        : index(stepIndex), keepSelection(keepSelectionMask), asUndo(moveAsUndo), toolsId(tool)
    {
    }

    std::int32_t index = -1;
    bool keepSelection = false;
    bool asUndo = false;
    ToolsId toolsId;
};

}  // namespace DovizIded
}  // namespace Zelbor
