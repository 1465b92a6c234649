#include "Social/LoopbackRedirect.h"

#include <glog/logging.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace Zelbor {
namespace Social {

LoopbackRedirect::LoopbackRedirect(const QString& applicationName, QObject* parent)
    : QObject(parent), m_applicationName(applicationName), m_server(new QTcpServer(this))
{
    m_server->setMaxPendingConnections(1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        LOG(WARNING) << "The sign-in timed out waiting for the browser";
        Finish(false, QString());
    });
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackRedirect::OnConnection);
}

LoopbackRedirect::~LoopbackRedirect()
{
    Stop();
}

bool LoopbackRedirect::Listen(quint16 port)
{
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), port);
}

void LoopbackRedirect::Start(int timeoutMs, Done done)
{
    m_done = std::move(done);
    m_timer.start(std::max(1, timeoutMs));
}

void LoopbackRedirect::Stop()
{
    // Cleared first, so that nothing set off by the steps below can reach the callback.
    m_done = nullptr;
    m_timer.stop();
    m_server->close();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
}

void LoopbackRedirect::OnConnection()
{
    QTcpSocket* first = m_socket ? nullptr : m_server->nextPendingConnection();
    // One request: the listener closes with the first connection; any other one already waiting goes.
    m_server->close();
    while (QTcpSocket* other = m_server->nextPendingConnection()) {
        other->abort();
        other->deleteLater();
    }
    if (!first)
        return;
    m_socket = first;
    first->setParent(this);
    connect(first, &QTcpSocket::readyRead, this, &LoopbackRedirect::OnData);
    connect(first, &QTcpSocket::disconnected, this, [this] {
        if (m_done) {
            LOG(WARNING) << "The browser closed the sign-in connection before its request ended";
            Finish(false, QString());
        }
    });
    // Bytes that came in before readyRead was connected raise no new signal by themselves, so they
    // are read here.
    if (first->bytesAvailable() > 0)
        OnData();
}

void LoopbackRedirect::OnData()
{
    if (!m_socket || !m_done)
        return;
    // Reads at most one byte past the cap, which is enough to tell that it was passed: with 16000
    // bytes held, at most 385 more are taken.
    m_request.append(m_socket->read(kMaximumRequestBytes + 1 - m_request.size()));
    const int end = m_request.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_request.size() > kMaximumRequestBytes) {
            LOG(WARNING) << "The sign-in's answer from the browser is too large";
            m_socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            Finish(false, QString());
        }
        return;
    }
    const QList<QByteArray> words = m_request.left(m_request.indexOf("\r\n")).split(' ');
    const bool wellFormed =
        words.size() == 3 && words[0] == "GET" && words[1].startsWith('/') && words[2].startsWith("HTTP/1.");
    if (!wellFormed) {
        LOG(WARNING) << "The sign-in's answer from the browser is not a request for the listener";
        m_socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        Finish(false, QString());
        return;
    }
    const QByteArray target = words[1];
    // "/?code=a&state=b" gives "code=a&state=b"; a plain "/" gives an empty query and still counts
    // as received.
    const int question = target.indexOf('?');
    const QString query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));

    const QString title = m_applicationName.toHtmlEscaped();
    const QByteArray page =
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
            "<p>%1 has received the sign-in. You can close this page.</p></body></html>")
            .arg(title.isEmpty() ? QStringLiteral("The application") : title)
            .toUtf8();
    // Content-Length counts the UTF-8 bytes of the page, not its characters.
    m_socket->write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
        "Connection: close\r\nContent-Length: " +
        QByteArray::number(page.size()) + "\r\n\r\n" + page);
    Finish(true, query);
}

void LoopbackRedirect::Finish(bool received, const QString& query)
{
    // Moved out before anything else, so a second Finish finds no callback, and run last, when the
    // listener is already closed.
    Done done = std::move(m_done);
    m_done = nullptr;
    m_timer.stop();
    m_server->close();
    if (QTcpSocket* socket = m_socket.data()) {
        // The page goes out before the connection closes; the socket outlives the listener for that.
        m_socket = nullptr;
        // From here the socket looks after itself: without a parent it survives this object, and
        // it is deleted when it disconnects or after kLingerMs at the latest.
        socket->disconnect(this);
        socket->setParent(nullptr);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kLingerMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        socket->disconnectFromHost();
    }
    if (done)
        done(received, query);
}

}  // namespace Social
}  // namespace Zelbor
