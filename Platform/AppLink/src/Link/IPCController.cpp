/*
 * Runs one end of a link between applications over local sockets. It listens on its own socket
 * path and dials the path of each other application in the product table; both kinds of connection
 * go through Watch, which leads their signals to Read and Drop. Read cuts the byte stream into
 * frames, and Deliver takes a connection's first frame as the greeting and hands later ones to the
 * protocol. m_peers holds the open sockets and m_registered the greeted one of each application;
 * Drop keeps the two in step. Signals on one thread drive all this, without locks.
 */
#include <AppLink/Link/IPCController.h>

#include <glog/logging.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include <map>
#include <utility>

namespace Zelbor {
namespace App {

namespace {

// The name of the greeting message; its argument is the sender's connection id.
const QString HELLO = QStringLiteral("LINK_HELLO");
const QString SOCKET_PREFIX = QStringLiteral("zelbor-link");
const int MAX_LINK_TAG = 64;
// Counts dialled sockets too, since both kinds are in m_peers.
const int MAX_SOCKETS = 16;
const int PROBE_TIMEOUT_MS = 500;
const int FRAME_HEADER = 4;

// The tag becomes part of a socket name. A refused tag, such as one of 65 characters, is replaced
// by the empty one, so this end joins the default link instead of failing.
QString CheckedTag(const QString& tag)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]*$"));
    if (tag.size() > MAX_LINK_TAG || !allowed.match(tag).hasMatch()) {
        LOG(WARNING) << "Ignored an invalid link tag";
        return QString();
    }
    return tag;
}

}  // namespace

class IPCController::Impl
{
public:
    // The state of one connection. The buffer keeps the bytes of a frame that has not arrived in
    // full.
    struct Peer
    {
        QByteArray buffer;
        int appId = -1;  // -1 until greeted
        // True for a socket our server accepted, false for one we dialled; it decides who answers
        // a greeting.
        bool accepted = false;
    };

    Impl(const QString& tag, std::shared_ptr<DefaultProtocol> protocol, AppManager::AppID selfId)
        : m_tag(CheckedTag(tag)), m_protocol(std::move(protocol)), m_selfId(selfId)
    {
        if (!m_protocol)
            m_protocol = std::make_shared<DefaultProtocol>();
    }

    // The context is the receiver of all connections and must go first: otherwise abort would lead
    // to Drop, which erases from m_peers while the loop walks over it. As a result no
    // APPLICATION_QUIT is announced on destruction.
    ~Impl()
    {
        m_context.reset();  // no more signals reach us
        for (auto& entry : m_peers) {
            entry.first->abort();
            delete entry.first;
        }
        m_peers.clear();
        if (m_server)
            m_server->close();
    }

    // With the tag "test", APP_ALBIVO gives "zelbor-link-test-albivo" in the runtime folder; with
    // no tag, "zelbor-link-albivo". An id without a product key makes GetConnectID throw.
    QString ServerPath(AppManager::AppID appId) const
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QString name = SOCKET_PREFIX;
        if (!m_tag.isEmpty())
            name += QLatin1Char('-') + m_tag;
        name += QLatin1Char('-') + AppManager::GetConnectID(appId);
        return QDir(folder).filePath(name);
    }

    // Listening comes first, so a peer starting at the same time can reach this end. Each peer is
    // dialled once: if it is not running yet, the link comes about when it dials us.
    void Start()
    {
        Listen();
        for (const auto& entry : g_appManagerProdAppId) {
            if (entry.first != m_selfId)
                ConnectTo(entry.first);
        }
    }

    void Listen()
    {
        const QString path = ServerPath(m_selfId);
        m_server = std::make_unique<QLocalServer>();
        // Must be set before listen, which creates the socket with these access rights.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        m_server->setMaxPendingConnections(MAX_SOCKETS);
        QObject::connect(m_server.get(), &QLocalServer::newConnection, m_context.get(), [this] { Accept(); });
        if (m_server->listen(path))
            return;
        if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
            // The address may belong to a running instance or be a leftover file. Only a failed
            // probe allows the removal; taking the path from a live instance would cut it off from
            // new peers. The probe can block this thread for up to PROBE_TIMEOUT_MS.
            QLocalSocket probe;
            probe.connectToServer(path);
            if (probe.waitForConnected(PROBE_TIMEOUT_MS)) {
                LOG(WARNING) << "Another instance listens on " << path.toStdString();
                return;
            }
            QLocalServer::removeServer(path);  // left behind by a crashed instance
            if (m_server->listen(path))
                return;
        }
        LOG(WARNING) << "Cannot listen on " << path.toStdString() << ": "
                     << m_server->errorString().toStdString();
    }

    void Accept()
    {
        // Several connections may be waiting by the time the signal is handled, so the queue is
        // emptied.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // The server is the parent of its sockets and would delete them with itself; from here
            // on m_peers and Drop decide their lifetime.
            socket->setParent(nullptr);
            if (static_cast<int>(m_peers.size()) >= MAX_SOCKETS) {
                LOG(WARNING) << "Refused a link connection: too many peers";
                socket->abort();
                socket->deleteLater();
                continue;
            }
            Peer peer;
            peer.accepted = true;
            Watch(socket, std::move(peer));
        }
    }

    void ConnectTo(AppManager::AppID appId)
    {
        auto* socket = new QLocalSocket();
        // Watched before dialling, because a local connection can succeed or fail inside
        // connectToServer and its signals would be missed.
        Watch(socket, Peer());
        QObject::connect(socket, &QLocalSocket::connected, m_context.get(),
                         [this, socket] { Write(socket, DefaultProtocol::Command(HELLO, SelfConnectId())); });
        socket->connectToServer(ServerPath(appId));
    }

    void Watch(QLocalSocket* socket, Peer peer)
    {
        // Room for one largest frame with its header, which limits what Qt buffers for a peer.
        socket->setReadBufferSize(DefaultProtocol::MAX_MESSAGE_SIZE + FRAME_HEADER);
        m_peers.emplace(socket, std::move(peer));
        QObject::connect(socket, &QLocalSocket::readyRead, m_context.get(), [this, socket] { Read(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, m_context.get(),
                         [this, socket] { Drop(socket); });
        QObject::connect(socket, &QLocalSocket::errorOccurred, m_context.get(),
                         [this, socket](QLocalSocket::LocalSocketError) {
                             // A failed dial never emits disconnected, so it is cleaned up here.
                             // An error on a socket that is still connected leaves the peer in
                             // place.
                             if (socket->state() != QLocalSocket::ConnectedState)
                                 Drop(socket);
                         });
    }

    QString SelfConnectId() const { return AppManager::GetConnectID(m_selfId); }

    // True means that the socket took all the bytes, not that the peer has read them. The flush
    // starts sending without waiting for the event loop.
    bool Write(QLocalSocket* socket, const QByteArray& bytes)
    {
        if (socket->state() != QLocalSocket::ConnectedState)
            return false;
        if (socket->write(bytes) != bytes.size())
            return false;
        socket->flush();
        return true;
    }

    void Read(QLocalSocket* socket)
    {
        auto found = m_peers.find(socket);
        if (found == m_peers.end())
            return;
        found->second.buffer.append(socket->readAll());
        // One signal can bring several frames or only part of one, so the loop runs until the rest
        // is too short.
        for (;;) {
            found = m_peers.find(socket);  // a handler may have closed the link meanwhile
            if (found == m_peers.end())
                return;
            QByteArray& buffer = found->second.buffer;
            if (buffer.size() < FRAME_HEADER)
                return;
            const quint32 length = qFromBigEndian<quint32>(buffer.constData());
            // Compared as unsigned before the conversion to int, so a huge length is refused here
            // and cannot turn into a negative frame size.
            if (length > static_cast<quint32>(DefaultProtocol::MAX_MESSAGE_SIZE)) {
                LOG(WARNING) << "Closed a link connection that sent an oversized frame";
                Close(socket);
                return;
            }
            const int frameSize = FRAME_HEADER + static_cast<int>(length);
            // For a payload of 20 bytes frameSize is 24; with 10 bytes in the buffer the method
            // returns and the next signal continues from there.
            if (buffer.size() < frameSize)
                return;
            // The frame is copied out and removed before delivery, because a handler may drop the
            // peer and its buffer with it.
            const QByteArray frame = buffer.left(frameSize);
            buffer.remove(0, frameSize);
            if (!Deliver(socket, frame))
                return;
        }
    }

    // False when the connection was closed.
    bool Deliver(QLocalSocket* socket, const QByteArray& frame)
    {
        Peer& peer = m_peers.at(socket);
        if (peer.appId >= 0) {
            m_protocol->ParseMessageAndExecCallBack(QString(), frame);
            return true;
        }
        QString connectId;
        // Until a peer has greeted, nothing it sends reaches the protocol.
        if (!DefaultProtocol::ParsingMessage(HELLO, frame, connectId)) {
            LOG(WARNING) << "Closed a link connection that did not greet";
            Close(socket);
            return false;
        }
        AppManager::AppID appId = AppManager::APP_GLIMMORA;
        // The id comes from the peer and may be unknown; the exception must not leave a slot
        // called by Qt.
        try {
            appId = AppManager::GetAppIdFromConnectID(connectId);
        } catch (const std::logic_error& error) {
            LOG(WARNING) << "Closed a link connection: " << error.what();
            Close(socket);
            return false;
        }
        const auto known = m_registered.find(appId);
        // A peer claiming our own id is refused, and so is a second connection of an application;
        // the socket registered first stays.
        if (appId == m_selfId || (known != m_registered.end() && known->second != socket)) {
            LOG(WARNING) << "Closed a duplicate link connection of " << connectId.toStdString();
            Close(socket);
            return false;
        }
        // Registered before the announcement below, so a handler of NEW_APPLICATION already finds
        // the peer connected and can send to it.
        peer.appId = appId;
        m_registered[appId] = socket;
        // The dialling end has greeted on connecting, so only the accepting end answers, and each
        // side greets once.
        if (peer.accepted)
            Write(socket, DefaultProtocol::Command(HELLO, SelfConnectId()));
        m_protocol->ParseMessageAndExecCallBack(
            QString(), DefaultProtocol::Command(DefaultProtocol::NEW_APPLICATION, connectId));
        // The handler may have dropped this connection, which leaves the peer reference dangling;
        // the map is asked again instead.
        return m_peers.count(socket) != 0;
    }

    // abort may already have led to Drop through the disconnected signal. The direct call covers a
    // socket that emits nothing, and a second Drop finds no entry and returns.
    void Close(QLocalSocket* socket)
    {
        socket->abort();
        Drop(socket);
    }

    void Drop(QLocalSocket* socket)
    {
        const auto found = m_peers.find(socket);
        if (found == m_peers.end())
            return;
        const int appId = found->second.appId;
        // Erased before anything else, so a nested call for the same socket ends at the search
        // above.
        m_peers.erase(found);
        QObject::disconnect(socket, nullptr, m_context.get(), nullptr);
        // Drop can run inside a signal of this very socket, so deleting it at once would pull it
        // away from under Qt.
        socket->deleteLater();
        // A peer that never greeted was never announced, so no quit is reported for it.
        if (appId < 0)
            return;
        const auto known = m_registered.find(static_cast<AppManager::AppID>(appId));
        if (known == m_registered.end() || known->second != socket)
            return;
        m_registered.erase(known);
        const QString connectId = AppManager::GetConnectID(static_cast<AppManager::AppID>(appId));
        // Comes last, when both maps are up to date, because a handler may call back into this
        // object. The local frame takes the same way through the protocol as a received one.
        m_protocol->ParseMessageAndExecCallBack(
            QString(), DefaultProtocol::Command(DefaultProtocol::APPLICATION_QUIT, connectId));
    }

    QLocalSocket* Registered(AppManager::AppID appId) const
    {
        const auto found = m_registered.find(appId);
        // A socket that is closing can still be in the map, so its state is checked as well.
        if (found == m_registered.end() || found->second->state() != QLocalSocket::ConnectedState)
            return nullptr;
        return found->second;
    }

    const QString m_tag;
    std::shared_ptr<DefaultProtocol> m_protocol;
    const AppManager::AppID m_selfId;
    // The receiver of all signal connections; destroying it cuts them all at once.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    std::unique_ptr<QLocalServer> m_server;
    std::map<QLocalSocket*, Peer> m_peers;
    // Points to sockets that are also keys of m_peers and owns none of them.
    std::map<AppManager::AppID, QLocalSocket*> m_registered;
};

IPCController::IPCController(std::shared_ptr<ICustomizationManager> /*customization*/,
                             AppManager::CompareFunction /*compare*/, const QString& linkTag,
                             std::shared_ptr<AppManager::GetListAppInfoFunction> /*listAppInfo*/,
                             std::shared_ptr<DefaultProtocol> protocol, AppManager::AppID selfId)
    : m_impl(std::make_unique<Impl>(linkTag, std::move(protocol), selfId))
{
    // Throws std::logic_error when selfId has no product key, since the path of the own socket
    // cannot be formed.
    m_impl->Start();
}

IPCController::~IPCController() = default;

std::shared_ptr<DefaultProtocol> IPCController::GetProtocol() const
{
    return m_impl->m_protocol;
}

bool IPCController::IsConnected(AppManager::AppID appId) const
{
    return m_impl->Registered(appId) != nullptr;
}

void IPCController::SendIPCMessage(AppManager::AppID appId, const QByteArray& bytes, const Callback& success,
                                   const Callback& failure)
{
    QLocalSocket* socket = m_impl->Registered(appId);
    // The order matters: Write uses the socket, so the null check comes first. A peer that has not
    // greeted yet counts as not connected.
    const bool sent = socket && !bytes.isEmpty() &&
                      bytes.size() <= DefaultProtocol::MAX_MESSAGE_SIZE + FRAME_HEADER &&
                      m_impl->Write(socket, bytes);
    if (!sent)
        LOG(WARNING) << "Could not send a message to application " << appId;
    // The chosen callback runs on the caller's stack before this method returns.
    const Callback& callback = sent ? success : failure;
    if (callback)
        callback();
}

QString IPCController::ServerPath(AppManager::AppID appId) const
{
    return m_impl->ServerPath(appId);
}

bool IPCController::IsListening() const
{
    return m_impl->m_server && m_impl->m_server->isListening();
}

}  // namespace App
}  // namespace Zelbor
