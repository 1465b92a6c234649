#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Util {
namespace {

// One registered signal or slot: the object and its signature with Qt's code prefix, normalised.
struct Endpoint
{
    QObject* object;
    QByteArray signature;
    bool flag;
    quint64 order;  // when it was registered, across all channels

    bool Is(const QObject* other, const QByteArray& otherSignature) const
    {
        return object == other && signature == otherSignature;
    }
};

// One connection the bus made between an emitter and a receiver of a channel.
struct Link
{
    QObject* emitter;
    QByteArray signal;
    QObject* receiver;
    QByteArray slot;
    QMetaObject::Connection connection;
};

struct Channel
{
    std::vector<Endpoint> emitters;
    std::vector<Endpoint> receivers;
    std::vector<Link> links;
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
        Channel& channel = m_channels[channelName];
        std::vector<Endpoint>& own = isEmitter ? channel.emitters : channel.receivers;
        const auto same = [&](const Endpoint& e) { return e.Is(object, normalised); };
        if (std::any_of(own.begin(), own.end(), same))
            return;
        own.push_back(Endpoint{object, normalised, flag, ++m_registrations});
        WatchDestruction(object);

        const Endpoint& added = own.back();
        if (isEmitter) {
            for (const Endpoint& receiver : channel.receivers)
                Connect(channelName, channel, added, receiver);
        } else {
            for (const Endpoint& emitter : channel.emitters)
                Connect(channelName, channel, emitter, added);
        }
    }

    void Unregister(const QString& channelName, QObject* object, const char* signature, bool isEmitter)
    {
        const QByteArray normalised = Normalised(signature);
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_channels.find(channelName);
        if (found == m_channels.end())
            return;
        Channel& channel = found.value();
        std::vector<Endpoint>& own = isEmitter ? channel.emitters : channel.receivers;
        own.erase(std::remove_if(own.begin(), own.end(),
                                 [&](const Endpoint& e) { return e.Is(object, normalised); }),
                  own.end());
        DropLinks(channel, [&](const Link& link) {
            return isEmitter ? (link.emitter == object && link.signal == normalised)
                             : (link.receiver == object && link.slot == normalised);
        });
        if (channel.emitters.empty() && channel.receivers.empty())
            m_channels.erase(found);
    }

    std::vector<ObjectsConnector::Registration> RegistrationsOf(const QObject* object)
    {
        std::vector<std::pair<quint64, ObjectsConnector::Registration>> found;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_channels.cbegin(); it != m_channels.cend(); ++it) {
            for (const bool isEmitter : {true, false}) {
                for (const Endpoint& e : isEmitter ? it.value().emitters : it.value().receivers) {
                    if (e.object == object)
                        found.emplace_back(e.order, ObjectsConnector::Registration{it.key(), e.signature,
                                                                                   e.flag, isEmitter});
                }
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const auto& left, const auto& right) { return left.first < right.first; });
        std::vector<ObjectsConnector::Registration> result;
        for (auto& entry : found)
            result.push_back(std::move(entry.second));
        return result;
    }

private:
    void Connect(const QString& channelName, Channel& channel, const Endpoint& emitter,
                 const Endpoint& receiver)
    {
        if (emitter.object == receiver.object)
            return;  // no echo
        QMetaObject::Connection connection =
            QObject::connect(emitter.object, emitter.signature.constData(), receiver.object,
                             receiver.signature.constData(), Qt::DirectConnection);
        if (!connection) {
            LOG(WARNING) << "Channel " << channelName.toStdString() << ": cannot connect "
                         << emitter.object->metaObject()->className()
                         << "::" << emitter.signature.mid(1).constData() << " to "
                         << receiver.object->metaObject()->className()
                         << "::" << receiver.signature.mid(1).constData();
            return;
        }
        channel.links.push_back(
            Link{emitter.object, emitter.signature, receiver.object, receiver.signature, connection});
    }

    template <class Predicate>
    static void DropLinks(Channel& channel, Predicate matches)
    {
        auto& links = channel.links;
        for (const Link& link : links) {
            if (matches(link))
                QObject::disconnect(link.connection);
        }
        links.erase(std::remove_if(links.begin(), links.end(), matches), links.end());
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
        for (auto it = m_channels.begin(); it != m_channels.end();) {
            Channel& channel = it.value();
            const auto gone = [object](const Endpoint& e) { return e.object == object; };
            channel.emitters.erase(std::remove_if(channel.emitters.begin(), channel.emitters.end(), gone),
                                   channel.emitters.end());
            channel.receivers.erase(std::remove_if(channel.receivers.begin(), channel.receivers.end(), gone),
                                    channel.receivers.end());
            auto& links = channel.links;
            links.erase(std::remove_if(
                            links.begin(), links.end(),
                            [object](const Link& l) { return l.emitter == object || l.receiver == object; }),
                        links.end());
            if (channel.emitters.empty() && channel.receivers.empty())
                it = m_channels.erase(it);
            else
                ++it;
        }
    }

    std::mutex m_mutex;
    QHash<QString, Channel> m_channels;
    QSet<QObject*> m_watched;
    quint64 m_registrations = 0;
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
