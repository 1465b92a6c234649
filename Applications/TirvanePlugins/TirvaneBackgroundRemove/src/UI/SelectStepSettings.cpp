#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Shapes/ShapeType.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

std::unique_ptr<EraseBackgroundToolsWidget::SelectStepSettings>
EraseBackgroundToolsWidget::SelectStepSettings::Take(IWorkspaceController& document)
{
    auto settings = std::make_unique<SelectStepSettings>();
    const SP<DovizIded::IDovizIdedDrawer> drawer = document.GetTirvaneDrawer();
    if (!drawer)
        return settings;
    settings->lasso = drawer->GetShapes(DovizIded::ShapeTypeLasso);
    settings->index = drawer->GetSelectionIndex();
    return settings;
}

void EraseBackgroundToolsWidget::SelectStepSettings::RestoreSelectSettings(
    const std::shared_ptr<IWorkspaceController>& document) const
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    if (lasso.empty()) {
        drawer->Restore(index);
        return;
    }
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    undo->BeginGroup();
    try {
        drawer->Restore(0);
        for (const DovizIded::ShapeInfo& shape : lasso) {
            DovizIded::ShapeInfoBase::Ptr stored;
            drawer->AddShape(shape, nullptr, stored);
        }
    } catch (...) {
        undo->EndGroup();
        throw;
    }
    undo->EndGroup();
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
