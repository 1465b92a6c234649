/*
 * Keeps a copy of a document's selection, its lasso outlines and selection index, so that it can
 * be stored with other settings and put back later. Take reads it from the drawer, Serialize and
 * Deserialize carry it through a child node, and RestoreSelectSettings applies it to a document.
 * The outlines have priority on restoring: the index is used only when there are none.
 */
#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Shapes/ShapeType.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

// Writing and reading share these names. The node holds the index and, if there are outlines, a
// collection whose elements each hold one shape; renaming any of them makes settings stored
// earlier unreadable in that part.
const std::string SELECT_STEP_NODE = "selectStepSettings";
const std::string SELECT_STEP_INDEX = "index";
const std::string SELECT_STEP_LASSO = "lasso";
const std::string SELECT_STEP_LASSO_ITEM = "info";

}  // namespace

std::unique_ptr<EraseBackgroundToolsWidget::SelectStepSettings>
EraseBackgroundToolsWidget::SelectStepSettings::Take(const DovizIded::IDovizIdedDrawer& drawer)
{
    auto settings = std::make_unique<SelectStepSettings>();
    settings->lasso = drawer.GetShapes(DovizIded::ShapeTypeLasso);
    settings->index = drawer.GetSelectionIndex();
    return settings;
}

std::unique_ptr<EraseBackgroundToolsWidget::SelectStepSettings>
EraseBackgroundToolsWidget::SelectStepSettings::Take(IWorkspaceController& document)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = document.GetTirvaneDrawer();
    // A document without a drawer gives default settings rather than null, so callers can use the
    // result without a check.
    if (!drawer)
        return std::make_unique<SelectStepSettings>();
    return Take(*drawer);
}

void EraseBackgroundToolsWidget::SelectStepSettings::Serialize(const SelectStepSettings* settings,
                                                               const SP<RudidUtil::ISerializer>& serializer)
{
    if (!settings || !serializer)
        return;
    const SP<RudidUtil::ISerializer> node = serializer->CreateChild(SELECT_STEP_NODE);
    node->WriteInt(SELECT_STEP_INDEX, settings->index);
    // No collection is written for an empty list; Deserialize accepts its absence and leaves the
    // outlines empty.
    if (settings->lasso.empty())
        return;
    const SP<RudidUtil::ISerializerCollection> list = node->CreateCollection(SELECT_STEP_LASSO);
    for (const DovizIded::ShapeInfo& shape : settings->lasso)
        list->AddElement()->WriteObject(SELECT_STEP_LASSO_ITEM, shape);
}

std::unique_ptr<EraseBackgroundToolsWidget::SelectStepSettings>
EraseBackgroundToolsWidget::SelectStepSettings::Deserialize(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializer> node =
        serializer ? serializer->GetChild(SELECT_STEP_NODE) : nullptr;
    // Null means that no settings were stored, which differs from stored settings with an empty
    // selection.
    if (!node)
        return nullptr;
    auto settings = std::make_unique<SelectStepSettings>();
    // A node without an index reads as 0, so with no outlines either, restoring it calls
    // Restore(0).
    settings->index = node->ReadInt(SELECT_STEP_INDEX, 0);
    const SP<const RudidUtil::ISerializerCollection> list = node->GetCollection(SELECT_STEP_LASSO);
    for (std::size_t i = 0; list && i < list->Count(); ++i) {
        DovizIded::ShapeInfo shape;
        list->At(i)->ReadObject(SELECT_STEP_LASSO_ITEM, shape);
        settings->lasso.push_back(shape);
    }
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
    // The return to index 0 and all added shapes form one undo group. Of three outlines with the
    // second empty, for example, two are added and a single undo step covers them.
    undo->BeginGroup();
    try {
        drawer->Restore(0);
        for (const DovizIded::ShapeInfo& shape : lasso) {
            if (shape.IsEmpty()) {
                LOG(WARNING) << "An empty lasso outline of the kept selection is skipped";
                continue;
            }
            DovizIded::ShapeInfoBase::Ptr stored;
            drawer->AddShape(shape, nullptr, stored);
        }
    } catch (...) {
        // The group has to be closed on failure too, or later edits would fall into it; the
        // exception then goes on to the caller.
        undo->EndGroup();
        throw;
    }
    undo->EndGroup();
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
