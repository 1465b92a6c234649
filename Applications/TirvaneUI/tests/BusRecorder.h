/*
 * Turns bus traffic into text lines such as "focus true", so a test can compare the order of
 * announcements from different senders in a single vector. The constructor ties the slots and
 * signals to their bus names; from then on, slots append to the log and a test emits the signals
 * to speak to the code under test. Creating the recorder before the action of interest matters,
 * since nothing is logged until it is registered.
 */
#pragma once

// Stands on the named-signal bus for a test: records, in one ordered log, what the tool bar and the panel
// stack announce, answers tool-change requests, and emits default proposals and emulated clicks.
#include <TirvanePluginsInt/RequestResponse.h>
#include <TirvaneUI/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Tools/IToolsId.h>

#include <QObject>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class BusRecorder : public QObject
{
    Q_OBJECT

public:
    BusRecorder()
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        // The leading "1" and "2" are what Qt's SLOT and SIGNAL macros put before a signature. The
        // compiler does not check these strings, so a changed parameter list must be changed here
        // too.
        ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this, "1OnRequest(RequestResponse&)");
        ObjectsConnector::registerReceiver(Int::SET_WORKSPACE_FOCUS, this, "1OnFocus(bool)");
        ObjectsConnector::registerReceiver(IObjectsConnectorID::START_ACTIVATE_TOOL_WIDGET, this,
                                           "1OnStart(int)");
        ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnActivated(int)");
        ObjectsConnector::registerReceiver(Int::WIDGET_CREATED, this, "1OnCreated(QWidget*)");
        ObjectsConnector::registerEmitter(IObjectsConnectorID::CHANGE_TAB_PANEL_DEFAULT, this,
                                          "2changeTabDefault(DovizIded::IToolsId::Value, bool)");
        ObjectsConnector::registerEmitter(Int::EMULATE_USERCLICK_TOOL, this, "2emulateClick(int, int)");
        ObjectsConnector::registerEmitter(Int::WORKSPACECONTROLLER_EMPTY, this, "2documentClosed()");
    }

    // Refuses requests while set; called with every request before the answer.
    bool refuse = false;
    std::function<void()> onAnyEvent;
    std::vector<std::string> log;

signals:
    void changeTabDefault(DovizIded::IToolsId::Value toolId, bool inner);
    void emulateClick(int toolId, int reason);
    void documentClosed();

public slots:
    void OnRequest(RequestResponse& response)
    {
        // Recording comes first so that onAnyEvent can still set refuse for this very request.
        // Without a refusal, accepted keeps the value the sender gave it.
        Record("request " + std::to_string(response.toolId) + " reason " + std::to_string(response.reason));
        if (refuse)
            response.accepted = false;
    }
    void OnFocus(bool focus) { Record(std::string("focus ") + (focus ? "true" : "false")); }
    void OnStart(int toolId) { Record("start " + std::to_string(toolId)); }
    void OnActivated(int toolId) { Record("activated " + std::to_string(toolId)); }
    void OnCreated(QWidget* panel) { Record("created " + panel->objectName().toStdString()); }

private:
    // The entry is stored before the callback runs, so the callback finds it last in the log.
    void Record(const std::string& entry)
    {
        log.push_back(entry);
        if (onAnyEvent)
            onAnyEvent();
    }
};

}  // namespace Tirvane
}  // namespace Zelbor
