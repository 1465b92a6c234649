/*
 * Connects a selection tool to the application's bus: menu actions and reset requests come in,
 * while the available actions, tracking events and copied frames go out. An incoming menu action
 * is dispatched to Copy, Cut or Remove.
 */
#include <TirvaneCopyPaste/DrawingTools/DrawingToolCopyEventer.h>
#include <TirvaneCopyPaste/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The bus takes signatures as SIGNAL and SLOT text, so a changed parameter list must be changed
// here as well; the compiler does not check these strings.
DrawingToolCopyEventer::DrawingToolCopyEventer()
{
    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerEmitter(Int::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                      SIGNAL(copyEnabled(MenuActionType)));
    ObjectsConnector::registerEmitter(Int::SELECTED_AREA_CLICKED_INSIDE, this,
                                      SIGNAL(selectedAreaClickedInside(MenuActionType)));
    ObjectsConnector::registerEmitter(
        Int::TRACK_EVENT_STRING, this,
        SIGNAL(trackEventString(const std::string&, const DovizIded::ParamListString&)));
    ObjectsConnector::registerEmitter(Int::COPY_FRAME_TO_CLIPBOARD, this,
                                      SIGNAL(copyFrameToClipboard(const SP<const Proc::IDataVideo>&)));
    ObjectsConnector::registerReceiver(Int::EDIT_MENU_ACTION_TRIGGERED, this,
                                       SLOT(OnEditMenuActionTriggered(MenuActionType)));
    ObjectsConnector::registerReceiver(Int::BEFORE_RESET_WORKSPACECONTROLLER, this, SLOT(ClearContour()));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::RESET_SELECTION, this, SLOT(ResetSelection()));
}

DrawingToolCopyEventer::~DrawingToolCopyEventer()
{
    // The value 0 withdraws the actions this tool had offered, so the menu does not keep Copy or
    // Cut enabled for a selection whose tool is gone.
    emit copyEnabled(MenuActionType(0));
}

void DrawingToolCopyEventer::OnEditMenuActionTriggered(MenuActionType actionType)
{
    // The value is compared whole, so one that is not exactly Copy, Cut or Remove does nothing
    // here.
    switch (actionType) {
        case MenuActionType::Copy:
            Copy();
            break;
        case MenuActionType::Cut:
            Cut();
            break;
        case MenuActionType::Remove:
            Remove();
            break;
        default:
            break;
    }
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
