#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QSet>

#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zelbor {
namespace Util {
namespace {

// One registered signal or slot: the object and its signature with Qt's code prefix, normalised, with
// the connections the bus made for it. Its id tells when it was registered, across all channels.
struct Endpoint
{
    QString channel;
    QObject* object;
    QByteArray signature;
    bool flag;
    bool emitter;
    std::unordered_set<quint64> links;
};

// What tells registrations apart: a channel, an object, a signature and the side.
struct EndpointKey
{
    QString channel;
    const QObject* object;
    QByteArray signature;
    bool emitter;

    bool operator==(const EndpointKey& other) const
    {
        return object == other.object && emitter == other.emitter && signature == other.signature &&
               channel == other.channel;
    }
};

uint qHash(const EndpointKey& key, uint seed = 0)
{
    return ::qHash(key.channel, seed) ^ ::qHash(key.object, seed) ^ ::qHash(key.signature, seed) ^
           uint(key.emitter);
}

// One connection the bus made between an emitter and a receiver of a channel.
struct Link
{
    quint64 emitter;
    quint64 receiver;
    QMetaObject::Connection connection;
};

// The endpoints of a channel by id, that is in the order they were registered.
struct Channel
{
    std::set<quint64> emitters;
    std::set<quint64> receivers;
};

// "2name ( int )" -> "2name(int)"; empty when the text has no code or no signature.
QByteArray Normalised(const char* signature)
{
    if (!signature || !*signature || !signature[1])
        return {};
    const char code = signature[0];
    if (code != '0' + QSLOT_CODE && code != '0' + QSIGNAL_CODE && code != '0' + QMETHOD_CODE)
        return {};
    return QByteArray(1, code) + QMetaObject::normalizedSignature(signature + 1);
}

// Whether the object has the method the signature names, of the kind its code says.
bool HasMethod(const QObject* object, const QByteArray& signature)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfMethod(signature.constData() + 1);
    if (index < 0)
        return false;
    const QMetaMethod::MethodType type = meta->method(index).methodType();
    switch (signature[0] - '0') {
        case QSIGNAL_CODE:
            return type == QMetaMethod::Signal;
        case QSLOT_CODE:
            return type == QMetaMethod::Slot;
        default:
            return true;
    }
}

// The registrations, found by key, by object and by channel in constant or logarithmic time, so that
// thousands of objects (the point handles of a long outline) register and go without the bus slowing
// down with their number.
class Registry
{
public:
    // Never destroyed: objects may still go after static destruction has begun.
    static Registry& Instance()
    {
        static Registry* registry = new Registry;
        return *registry;
    }

    void Register(const QString& channelName, QObject* object, const char* signature, bool flag,
                  bool isEmitter)
    {
        const QByteArray normalised = Normalised(signature);
        if (!object || normalised.isEmpty() || (isEmitter && normalised[0] != '0' + QSIGNAL_CODE) ||
            !HasMethod(object, normalised)) {
            LOG(WARNING) << "Cannot register " << (isEmitter ? "emitter" : "receiver") << " '"
                         << (signature ? signature : "") << "' of "
                         << (object ? object->metaObject()->className() : "a null object") << " on channel "
                         << channelName.toStdString();
            return;
        }

        std::lock_guard<std::mutex> lock(m_mutex);
        const EndpointKey key{channelName, object, normalised, isEmitter};
        if (m_index.contains(key))
            return;
        const quint64 id = ++m_registrations;
        m_endpoints.emplace(id, Endpoint{channelName, object, normalised, flag, isEmitter, {}});
        m_index.insert(key, id);
        m_byObject[object].insert(id);
        Channel& channel = m_channels[channelName];
        (isEmitter ? channel.emitters : channel.receivers).insert(id);
        WatchDestruction(object);

        for (const quint64 other : isEmitter ? channel.receivers : channel.emitters) {
            if (isEmitter)
                Connect(id, other);
            else
                Connect(other, id);
        }
    }

    void Unregister(const QString& channelName, QObject* object, const char* signature, bool isEmitter)
    {
        const QByteArray normalised = Normalised(signature);
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_index.constFind(EndpointKey{channelName, object, normalised, isEmitter});
        if (found != m_index.cend())
            Remove(found.value(), true);
    }

    std::vector<ObjectsConnector::Registration> RegistrationsOf(const QObject* object)
    {
        std::vector<ObjectsConnector::Registration> result;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_byObject.constFind(object);
        if (found == m_byObject.cend())
            return result;
        for (const quint64 id : found.value()) {
            const Endpoint& e = m_endpoints.at(id);
            result.push_back(ObjectsConnector::Registration{e.channel, e.signature, e.flag, e.emitter});
        }
        return result;
    }

private:
    void Connect(quint64 emitterId, quint64 receiverId)
    {
        Endpoint& emitter = m_endpoints.at(emitterId);
        Endpoint& receiver = m_endpoints.at(receiverId);
        if (emitter.object == receiver.object)
            return;  // no echo
        QMetaObject::Connection connection =
            QObject::connect(emitter.object, emitter.signature.constData(), receiver.object,
                             receiver.signature.constData(), Qt::DirectConnection);
        if (!connection) {
            LOG(WARNING) << "Channel " << emitter.channel.toStdString() << ": cannot connect "
                         << emitter.object->metaObject()->className()
                         << "::" << emitter.signature.mid(1).constData() << " to "
                         << receiver.object->metaObject()->className()
                         << "::" << receiver.signature.mid(1).constData();
            return;
        }
        const quint64 linkId = ++m_links;
        m_linkTable.emplace(linkId, Link{emitterId, receiverId, connection});
        emitter.links.insert(linkId);
        receiver.links.insert(linkId);
    }

    // Forgets a registration and its connections; they are undone unless Qt drops them itself (the
    // object is being destroyed).
    void Remove(quint64 id, bool disconnect)
    {
        const auto found = m_endpoints.find(id);
        if (found == m_endpoints.end())
            return;
        Endpoint& endpoint = found->second;
        for (const quint64 linkId : endpoint.links) {
            const auto link = m_linkTable.find(linkId);
            if (link == m_linkTable.end())
                continue;
            if (disconnect)
                QObject::disconnect(link->second.connection);
            const quint64 other = link->second.emitter == id ? link->second.receiver : link->second.emitter;
            const auto otherEndpoint = m_endpoints.find(other);
            if (otherEndpoint != m_endpoints.end())
                otherEndpoint->second.links.erase(linkId);
            m_linkTable.erase(link);
        }

        const auto channel = m_channels.find(endpoint.channel);
        if (channel != m_channels.end()) {
            (endpoint.emitter ? channel->emitters : channel->receivers).erase(id);
            if (channel->emitters.empty() && channel->receivers.empty())
                m_channels.erase(channel);
        }
        m_index.remove(EndpointKey{endpoint.channel, endpoint.object, endpoint.signature, endpoint.emitter});
        const auto own = m_byObject.find(endpoint.object);
        if (own != m_byObject.end()) {
            own->erase(id);
            if (own->empty())
                m_byObject.erase(own);
        }
        m_endpoints.erase(found);
    }

    // Forget an object's registrations when it is destroyed (Qt drops its connections itself).
    void WatchDestruction(QObject* object)
    {
        if (m_watched.contains(object))
            return;
        m_watched.insert(object);
        QObject::connect(object, &QObject::destroyed, [this, object] { Forget(object); });
    }

    void Forget(QObject* object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watched.remove(object);
        const std::set<quint64> ids = m_byObject.take(object);
        for (const quint64 id : ids)
            Remove(id, false);
    }

    std::mutex m_mutex;
    std::unordered_map<quint64, Endpoint> m_endpoints;
    QHash<EndpointKey, quint64> m_index;
    QHash<const QObject*, std::set<quint64>> m_byObject;
    QHash<QString, Channel> m_channels;
    std::unordered_map<quint64, Link> m_linkTable;
    QSet<QObject*> m_watched;
    quint64 m_registrations = 0;
    quint64 m_links = 0;
};

}  // namespace

std::vector<ObjectsConnector::Registration> ObjectsConnector::registrationsOf(const QObject* object)
{
    return Registry::Instance().RegistrationsOf(object);
}

void ObjectsConnector::registerEmitter(const QString& channel, QObject* emitter, const char* signal,
                                       bool flag)
{
    Registry::Instance().Register(channel, emitter, signal, flag, true);
}

void ObjectsConnector::registerReceiver(const QString& channel, QObject* receiver, const char* slot,
                                        bool flag)
{
    Registry::Instance().Register(channel, receiver, slot, flag, false);
}

void ObjectsConnector::unregisterEmitter(const QString& channel, QObject* emitter, const char* signal)
{
    Registry::Instance().Unregister(channel, emitter, signal, true);
}

void ObjectsConnector::unregisterReceiver(const QString& channel, QObject* receiver, const char* slot)
{
    Registry::Instance().Unregister(channel, receiver, slot, false);
}

}  // namespace Util
}  // namespace Zelbor
