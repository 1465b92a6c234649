#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <EditCore/Shapes/ShapeInfo.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

#include <memory>
#include <vector>

namespace Zelbor {
namespace DovizIded {
class IDovizIdedDrawer;
}  // namespace DovizIded
namespace Tirvane {
class IWorkspaceController;
namespace TirvaneBackgroundRemove {

// The step-1 selection as it was when the user went on to step 2, so that going back to step 1 brings
// it back: the document's lasso outlines of that moment and the drawer's selection index. The project
// keeps it under "selectStepSettings".
class TIRVANEBACKGROUNDREMOVE_EXPORT EraseBackgroundToolsWidget::SelectStepSettings
{
public:
    std::vector<DovizIded::ShapeInfo> lasso;
    int index = 0;

    // The selection of the drawer now: its lasso outlines (shape kind 1024) and its selection index.
    static std::unique_ptr<SelectStepSettings> Take(const DovizIded::IDovizIdedDrawer& drawer);
    // The selection of the document now (empty when it has no drawer).
    static std::unique_ptr<SelectStepSettings> Take(IWorkspaceController& document);

    // Writes settings (nothing when null) as the child "selectStepSettings" of serializer: "index", and
    // "lasso" with one item per outline holding it under "info" when there are outlines.
    static void Serialize(const SelectStepSettings* settings, const SP<RudidUtil::ISerializer>& serializer);
    // The settings under "selectStepSettings" of serializer; null when there is no such child.
    static std::unique_ptr<SelectStepSettings> Deserialize(
        const SP<const RudidUtil::ISerializer>& serializer);

    // Puts the selection back into the document: without lasso outlines the painter returns to the
    // index; otherwise the marks are cleared and the outlines added again, as one undo step.
    void RestoreSelectSettings(const std::shared_ptr<IWorkspaceController>& document) const;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
