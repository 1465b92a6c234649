/*
 * Puts off a tool change asked for while document work is running: Hold refuses the request and
 * keeps its tool id, and WorkEnded sends it as an emulated click when the work is over.
 */
#include <TirvaneUtil/Utils/ToolChangeAfterWork.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {

ToolChangeAfterWork::ToolChangeAfterWork(DocumentWork& work, QObject* parent) : QObject(parent), m_work(&work)
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::EMULATE_USERCLICK_TOOL, this,
                                            SIGNAL(emulateUserClick(int, int)), false);
    connect(&work, &DocumentWork::busyChanged, this, &ToolChangeAfterWork::WorkEnded);
}

bool ToolChangeAfterWork::Hold(RequestResponse& response)
{
    if (!m_work || !m_work->IsBusy() || response.reason != 0 || response.toolId < 0)
        return false;
    response.accepted = false;
    // There is one slot, so the latest request wins: after holding 3 and then 5, only 5 is sent.
    m_tool = response.toolId;
    return true;
}

void ToolChangeAfterWork::WorkEnded(bool busy)
{
    if (busy || m_tool < 0)
        return;
    const int tool = m_tool;
    // Emptied before the emit, so work that starts and ends inside a receiver cannot send the same
    // tool twice.
    m_tool = -1;
    emit emulateUserClick(tool, 0);
}

}  // namespace Tirvane
}  // namespace Zelbor
