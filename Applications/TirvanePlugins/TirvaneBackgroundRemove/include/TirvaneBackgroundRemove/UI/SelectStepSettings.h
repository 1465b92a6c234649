#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <EditCore/Shapes/ShapeInfo.h>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
class IWorkspaceController;
namespace TirvaneBackgroundRemove {

// The step-1 selection as it was when the user went on to step 2, so that going back to step 1 brings
// it back: the document's lasso outlines of that moment and the drawer's selection index.
class TIRVANEBACKGROUNDREMOVE_EXPORT EraseBackgroundToolsWidget::SelectStepSettings
{
public:
    // The selection of the document now.
    static std::unique_ptr<SelectStepSettings> Take(IWorkspaceController& document);

    // Puts the selection back into the document: without lasso outlines the painter returns to the
    // index; otherwise the marks are cleared and the outlines added again, as one undo step.
    void RestoreSelectSettings(const std::shared_ptr<IWorkspaceController>& document) const;

    std::vector<DovizIded::ShapeInfo> lasso;
    int index = 0;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
