#pragma once

// Stands for the workspace widget on the bus: answers GET_TOOL_ID with the tool it is set to, and runs
// the calls the interface thread has waiting.
#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QObject>

namespace Zelbor {
namespace Testing {

class ToolIdAnswer : public QObject
{
    Q_OBJECT

public:
    explicit ToolIdAnswer(int tool) : tool(tool)
    {
        Util::ObjectsConnector::registerReceiver(Tirvane::TirvaneInt::IObjectsConnectorID::GET_TOOL_ID, this,
                                                 "1OnGetToolId(int&)");
    }

    int tool;

public slots:
    void OnGetToolId(int& id) { id = tool; }
};

// Runs the calls forwarded to the interface thread so far.
inline void Deliver()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

}  // namespace Testing
}  // namespace Zelbor
