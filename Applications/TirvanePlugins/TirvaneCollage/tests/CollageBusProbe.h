/*
 * A QObject that takes the place of the collage's partners on the bus. Its constructor registers
 * three slots as receivers and four signals as emitters. What arrives is appended to public
 * vectors in order of arrival, and a test sends a request by emitting one of the signals.
 */
#pragma once

// Stands on the collage's channels of the bus for a test: records errors and usage events, and sends the
// panel's requests.
#include <TirvaneCollage/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Statistics/ParamListString.h>

#include <QObject>

#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class CollageBusProbe : public QObject
{
    Q_OBJECT

public:
    CollageBusProbe()
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        // The strings have the form that Qt's SLOT and SIGNAL macros produce: a leading 1 marks a
        // slot, a leading 2 a signal. The compiler does not check them, so a changed signature
        // below must be changed here as well.
        ObjectsConnector::registerReceiver(
            Int::THROW, this, "1OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
        ObjectsConnector::registerReceiver(Int::EMULATE_USERCLICK_TOOL, this, "1OnToolClick(int, int)",
                                           false);
        ObjectsConnector::registerReceiver(
            IObjectsConnectorID::SEND_STATISTICS_COLLAGE, this,
            "1OnStatistics(const std::string&, const DovizIded::ParamListString&)", false);
        ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_COLLAGE, this,
                                          "2setCollage(const DovizIded::CollageInfo&, bool)", false);
        ObjectsConnector::registerEmitter(IObjectsConnectorID::APPLY_COLLAGE, this, "2applyCollage()", false);
        ObjectsConnector::registerEmitter(Int::RENDERING_STARTED, this, "2renderingStarted(bool)", false);
        ObjectsConnector::registerEmitter(Int::DRAG_MODE_ACTIVATED, this, "2dragModeActivated(bool)", false);
    }

    // The probe does not clear its records; a test that checks several steps has to clear them in
    // between.
    std::vector<DovizIded::ICoreEventHandler::ThrowEvent> throws;
    // The tools clicked over the bus, with the reason.
    std::vector<std::pair<int, int>> toolClicks;
    std::vector<std::pair<std::string, DovizIded::ParamListString>> statistics;

signals:
    // The signals have no body here, as moc generates it. Their parameter types must match the
    // strings registered in the constructor.
    void setCollage(const DovizIded::CollageInfo& info, bool changeFinished);
    void applyCollage();
    void renderingStarted(bool started);
    void dragModeActivated(bool active);

public slots:
    // Stores a copy, so the record stays usable after the sender's event is gone.
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event) { throws.push_back(event); }
    void OnToolClick(int tool, int reason) { toolClicks.emplace_back(tool, reason); }
    void OnStatistics(const std::string& name, const DovizIded::ParamListString& parameters)
    {
        statistics.emplace_back(name, parameters);
    }
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
