#pragma once

#include <SocialUpload/Social/Ability/Base.h>
#include <SocialUpload/SocialUploadExport.h>

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace Zelbor {

class O0AbstractStore;

namespace Social {

// The request bookkeeping every protocol shares: request ids, their cancellation, the queued delivery
// of answers, and the store of what is kept across runs.
//
// An answer is delivered from the event loop of the protocol's thread, never from inside the call that
// started the request, and only while its id is open: CancelRequest closes the id, stops what the
// request still has under way and drops an answer that is already queued. Destroying the protocol drops
// every open request the same way.
class SOCIALUPLOAD_EXPORT BaseProtocol : public QObject, public virtual Ability::Base
{
    Q_OBJECT

public:
    explicit BaseProtocol(QObject* parent = nullptr);
    ~BaseProtocol() override;

    // The store of what the protocol keeps across runs; the protocol takes it over (Qt parent). Without
    // one, nothing outlives the protocol.
    void setStore(O0AbstractStore* store);
    O0AbstractStore* store() const;

    // The application's name, as the service's pages and requests show it.
    virtual void SetApplicationName(const QString& name);
    QString ApplicationName() const;

    // The service's name (a statistics value).
    virtual QString ServiceName() const = 0;

    void CancelRequest(qint64 id) override;
    // Whether the request has not answered and was not cancelled.
    bool IsOpen(qint64 id) const;
    int OpenRequestCount() const;

protected:
    // A new open request.
    qint64 StartRequest();
    // What ends the request's work under way when it is cancelled; replaces the earlier one.
    void SetStop(qint64 id, std::function<void()> stop);
    // Cancels every open request (derived protocols call it first in their destructors, while the
    // stop functions can still reach their members).
    void CancelAllRequests();
    // Queues the answer: answer runs from the event loop if the request is still open then, which closes
    // it. The request's work under way is no longer stopped by a cancel.
    void Answer(qint64 id, std::function<void()> answer);

    // Values kept across runs (through the store when there is one).
    QString StoredValue(const QString& key) const;
    void SetStoredValue(const QString& key, const QString& value);

    QNetworkAccessManager* Network() const { return m_network; }

private:
    QNetworkAccessManager* m_network;
    QPointer<O0AbstractStore> m_store;
    QMap<QString, QString> m_memory;  // without a store
    QString m_applicationName;
    QHash<qint64, std::function<void()>> m_open;  // open ids and what stops their work
    qint64 m_nextId = 1;
};

}  // namespace Social
}  // namespace Zelbor
