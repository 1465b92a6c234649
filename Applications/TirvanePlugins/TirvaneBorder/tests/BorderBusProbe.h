#pragma once

// Stands on the border's channels of the bus for a test: records errors and sends the panel's requests,
// the document's rendering state and the save's announcement.
#include <TirvaneBorder/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Shapes/BorderInfo.h>

#include <QObject>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class BorderBusProbe : public QObject
{
    Q_OBJECT

public:
    BorderBusProbe()
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        ObjectsConnector::registerReceiver(
            Int::THROW, this, "1OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
        ObjectsConnector::registerReceiver(Int::EMULATE_USERCLICK_TOOL, this, "1OnToolClick(int, int)",
                                           false);
        ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_BORDER, this,
                                          "2setBorder(const DovizIded::BorderInfo&, bool)", false);
        ObjectsConnector::registerEmitter(IObjectsConnectorID::APPLY_BORDER, this, "2applyBorder()", false);
        ObjectsConnector::registerEmitter(Int::RENDERING_STARTED, this, "2renderingStarted(bool)", false);
        ObjectsConnector::registerEmitter(Int::SAVE_FILE_BEFORE, this, "2saveFileBefore()", false);
    }

    std::vector<DovizIded::ICoreEventHandler::ThrowEvent> throws;
    // The tools clicked over the bus, with the reason.
    std::vector<std::pair<int, int>> toolClicks;

signals:
    void setBorder(const DovizIded::BorderInfo& info, bool changeFinished);
    void applyBorder();
    void renderingStarted(bool started);
    void saveFileBefore();

public slots:
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event) { throws.push_back(event); }
    void OnToolClick(int tool, int reason) { toolClicks.emplace_back(tool, reason); }
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
