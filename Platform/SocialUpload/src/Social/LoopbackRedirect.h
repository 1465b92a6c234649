#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace Zelbor {
namespace Social {

// The listener the browser comes back to at the end of a sign-in: 127.0.0.1 only, one request, then
// closed. The first connection closes the listener (later ones are refused); its request line's query
// is handed over once, and the browser gets a short page. The listener also closes when it is stopped,
// destroyed or when the time is up.
class LoopbackRedirect : public QObject
{
    Q_OBJECT

public:
    // received: whether a request arrived; query: its query text (encoded), empty otherwise.
    using Done = std::function<void(bool received, const QString& query)>;

    static constexpr int kMaximumRequestBytes = 16 * 1024;
    // How long the page may take to reach the browser.
    static constexpr int kLingerMs = 10000;

    LoopbackRedirect(const QString& applicationName, QObject* parent = nullptr);
    ~LoopbackRedirect() override;

    // Listens on 127.0.0.1 at the port; false when it is in use or cannot be had.
    bool Listen(quint16 port);
    // Waits for the browser; done runs once, from the event loop, unless Stop comes first.
    void Start(int timeoutMs, Done done);
    // Closes everything; done no longer runs.
    void Stop();

private:
    void OnConnection();
    void OnData();
    void Finish(bool received, const QString& query);

    QString m_applicationName;
    QTcpServer* m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_request;
    QTimer m_timer;
    Done m_done;
};

}  // namespace Social
}  // namespace Zelbor
