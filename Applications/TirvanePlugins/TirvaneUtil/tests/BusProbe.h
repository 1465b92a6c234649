#pragma once

// Stands on the named-signal bus for a test: emits on a channel, or records what a channel delivers.
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QObject>
#include <QString>

#include <vector>

namespace Zelbor {
namespace Testing {

class BusProbe : public QObject
{
    Q_OBJECT

public:
    // Emits boolSignal on the channel.
    void EmitOn(const QString& channel)
    {
        Util::ObjectsConnector::registerEmitter(channel, this, "2boolSignal(bool)");
    }
    // Records bool deliveries on the channel.
    void ListenTo(const QString& channel)
    {
        Util::ObjectsConnector::registerReceiver(channel, this, "1OnBool(bool)");
    }

    // Records int deliveries on the channel.
    void ListenToInts(const QString& channel)
    {
        Util::ObjectsConnector::registerReceiver(channel, this, "1OnInt(int)");
    }

    std::vector<bool> received;
    std::vector<int> receivedInts;

signals:
    void boolSignal(bool value);

public slots:
    void OnBool(bool value) { received.push_back(value); }
    void OnInt(int value) { receivedInts.push_back(value); }
};

}  // namespace Testing
}  // namespace Zelbor
