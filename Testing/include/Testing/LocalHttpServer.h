#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Testing {

// A tiny HTTP server on 127.0.0.1 that answers each path with a fixed response and closes the
// connection, or keeps it open when the response says so.
class LocalHttpServer
{
public:
    struct Response
    {
        QByteArray head;  // status line and headers, without the blank line
        QByteArray body;
        int pieces = 1;        // the body is sent in this many pieces
        int intervalMs = 0;    // between pieces
        qint64 sendOnly = -1;  // send only this many bytes of the body
        bool hold = false;     // keep the connection open after sending
    };

    // On the given port, or on any free one (0).
    explicit LocalHttpServer(quint16 port = 0)
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, port)) << "port " << port;
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                socket->setParent(&m_owner);
                auto request = std::make_shared<QByteArray>();
                auto answered = std::make_shared<bool>(false);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, answered] {
                    if (*answered)
                        return;
                    request->append(socket->readAll());
                    if (IsComplete(*request)) {
                        *answered = true;
                        Answer(socket, *request);
                    }
                });
            }
        });
    }

    static Response Ok(const QByteArray& body, int pieces = 1, int intervalMs = 0)
    {
        Response response;
        response.head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
        response.body = body;
        response.pieces = pieces;
        response.intervalMs = intervalMs;
        return response;
    }

    static Response Status(int status, const QByteArray& reason, const QByteArray& extraHeaders = {})
    {
        Response response;
        response.body = "<html>" + reason + "</html>";
        response.head =
            "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
            "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(response.body.size()) +
            "\r\nConnection: close\r\n" + extraHeaders;
        return response;
    }

    static Response Redirect(const QByteArray& location)
    {
        return Status(302, "Found", "Location: " + location + "\r\n");
    }

    void Set(const QString& path, const Response& response) { m_responses[path] = response; }
    // The answer to every path not set (404 Not Found unless changed).
    void SetDefault(const Response& response) { m_default = response; }
    // A port of 127.0.0.1 free at the moment, for a server a program must know before it is made.
    static quint16 FreePort()
    {
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        return probe.serverPort();
    }

    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    int Connections() const { return m_connections; }
    // The paths asked for, in order.
    QStringList Requests() const { return m_requests; }
    // The whole requests (head and body), in order.
    QList<QByteArray> RawRequests() const { return m_rawRequests; }

private:
    // The head is in, and as much body as its Content-Length announces.
    static bool IsComplete(const QByteArray& request)
    {
        const int headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        qint64 length = 0;
        for (const QByteArray& line : request.left(headEnd).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        return request.size() - (headEnd + 4) >= length;
    }

    void Answer(QTcpSocket* socket, const QByteArray& request)
    {
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = words.size() >= 2 ? QString::fromLatin1(words[1]) : QString();
        m_requests.append(path);
        m_rawRequests.append(request);
        const Response response = m_responses.contains(path) ? m_responses.value(path) : m_default;
        socket->write(response.head + "\r\n");
        QByteArray body = response.sendOnly >= 0 ? response.body.left(response.sendOnly) : response.body;
        auto pieces = std::make_shared<std::vector<QByteArray>>();
        const int count = std::max(1, response.pieces);
        const int step = (body.size() + count - 1) / count;
        for (int offset = 0; offset < body.size(); offset += std::max(1, step))
            pieces->push_back(body.mid(offset, step));
        SendPieces(socket, pieces, 0, response.intervalMs, response.hold);
    }

    void SendPieces(QPointer<QTcpSocket> socket, std::shared_ptr<std::vector<QByteArray>> pieces, size_t next,
                    int intervalMs, bool hold)
    {
        if (!socket)
            return;
        if (next < pieces->size()) {
            socket->write(pieces->at(next));
            socket->flush();
            QTimer::singleShot(intervalMs, socket,
                               [=] { SendPieces(socket, pieces, next + 1, intervalMs, hold); });
            return;
        }
        if (!hold)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QObject m_owner;  // the sockets, closed with the server
    QMap<QString, Response> m_responses;
    Response m_default = Status(404, "Not Found");
    QStringList m_requests;
    QList<QByteArray> m_rawRequests;
    int m_connections = 0;
};

}  // namespace Testing
}  // namespace Zelbor
