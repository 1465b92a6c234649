#pragma once

// A media server on 127.0.0.1 for the tests of downloads, and an address nobody answers on.

#include <Testing/LocalHttpServer.h>

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

namespace Zelbor {
namespace Testing {

// LocalHttpServer with the address template an edition's media link uses ("<folder>/<name>.<ext>").
class MediaServer : public LocalHttpServer
{
public:
    QString Address() const { return Url(QStringLiteral("/")).toString() + QStringLiteral("%1/%2.%3"); }
    void Serve(const QString& folder, const QString& file, const QByteArray& body)
    {
        Set(QStringLiteral("/%1/%2").arg(folder, file), Ok(body));
    }
    int RequestsOf(const QString& folder, const QString& file) const
    {
        return Requests().count(QStringLiteral("/%1/%2").arg(folder, file));
    }
};

// A media address on 127.0.0.1 at a port nobody listens on.
inline QString ClosedPortAddress()
{
    QTcpServer closed;
    EXPECT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port) + QStringLiteral("%1/%2.%3");
}

}  // namespace Testing
}  // namespace Zelbor
