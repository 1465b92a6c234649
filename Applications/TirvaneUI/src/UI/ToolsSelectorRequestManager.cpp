/*
 * Puts a tool change to its receivers: Request emits the caller's response by reference, so
 * directly connected slots can change accepted before the emit returns, and whatever value is left
 * there is the answer.
 */
#include <TirvaneUI/UI/ToolsSelectorRequestManager.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {

ToolsSelectorRequestManager::ToolsSelectorRequestManager(QObject* parent) : QObject(parent)
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::REQUEST_TOOL_CHANGE, this,
                                            "2requestToolChange(RequestResponse&)");
}

ToolsSelectorRequestManager::~ToolsSelectorRequestManager() = default;

bool ToolsSelectorRequestManager::Request(RequestResponse& response) const
{
    emit requestToolChange(response);
    return response.accepted;
}

}  // namespace Tirvane
}  // namespace Zelbor
