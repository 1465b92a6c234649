#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QByteArray>
#include <QString>

#include <vector>

class QObject;

namespace Zelbor {
namespace Util {

// The named-signal bus. An object registers one of its signals as an emitter, or one of its slots (or
// signals) as a receiver, under a channel name; every emitter of a channel then reaches every receiver
// of that channel, whichever registered first. Delivery is synchronous on the emitting thread (direct
// connections made on the emitter), so a receiver may fill a reference argument that the emitter reads
// right after the emit. An object never receives its own emission on a channel. Registrations end
// when they are undone or when the object is destroyed.
//
// Signatures are written as Qt's SIGNAL and SLOT macros write them: "2name(args)" for a signal,
// "1name(args)" for a slot; they are normalised. A receiver may take a leading part of the signal's
// arguments. A signature the object does not have is logged and ignored.
class QTBRIDGE_EXPORT ObjectsConnector
{
public:
    // One registration as the bus keeps it: the signature normalised, with its code.
    struct Registration
    {
        QString channel;
        QByteArray signature;
        bool flag;
        bool emitter;
    };

    static void registerEmitter(const QString& channel, QObject* emitter, const char* signal,
                                bool flag = false);
    static void registerReceiver(const QString& channel, QObject* receiver, const char* slot,
                                 bool flag = false);
    static void unregisterEmitter(const QString& channel, QObject* emitter, const char* signal);
    static void unregisterReceiver(const QString& channel, QObject* receiver, const char* slot);

    // The object's current registrations in the order they were made.
    static std::vector<Registration> registrationsOf(const QObject* object);

    ObjectsConnector() = delete;
};

}  // namespace Util
}  // namespace Zelbor
