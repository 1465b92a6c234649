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

// The step-1 selection as it was when the user went on: the lasso outlines of the document and the
// drawer's selection index. Going back to step 1 puts it back; the project keeps it under
// "selectStepSettings".
class TIRVANEBACKGROUNDREMOVE_EXPORT EraseBackgroundToolsWidget::SelectStepSettings
{
public:
    std::vector<DovizIded::ShapeInfo> lasso;
    int index = 0;

    // The selection of the drawer now: its lasso outlines (shape kind 1024) and its selection index.
    static std::unique_ptr<SelectStepSettings> Take(const DovizIded::IDovizIdedDrawer& drawer);

    // Writes settings (nothing when null) as the child "selectStepSettings" of serializer: "index", and
    // "lasso" with one item per outline holding it under "info" when there are outlines.
    static void Serialize(const SelectStepSettings* settings, const SP<RudidUtil::ISerializer>& serializer);
    // The settings under "selectStepSettings" of serializer; null when there is no such child.
    static std::unique_ptr<SelectStepSettings> Deserialize(
        const SP<const RudidUtil::ISerializer>& serializer);

    // Puts the selection back into the document: the index alone without outlines, otherwise the
    // outlines over a cleared selection as one undo group.
    void RestoreSelectSettings(const std::shared_ptr<IWorkspaceController>& document) const;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
