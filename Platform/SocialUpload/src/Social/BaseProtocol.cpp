/*
 * Keeps a table of open request ids, each with an optional function that stops its work, and uses
 * it to make answers queued, single and cancellable. StartRequest opens an id, SetStop attaches
 * the stop, and Answer queues a closure that runs only if it can still remove the id. Cancelling
 * removes the id first and then stops the work. Kept values go to the store, or to memory without
 * one.
 */
#include <SocialUpload/Social/BaseProtocol.h>
#include <SocialUpload/Store/O0AbstractStore.h>

#include <QNetworkAccessManager>

#include <utility>

namespace Zelbor {
namespace Social {

BaseProtocol::BaseProtocol(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

BaseProtocol::~BaseProtocol()
{
    CancelAllRequests();
}

void BaseProtocol::CancelAllRequests()
{
    // Nothing answers any more: what is under way stops, queued answers find their ids closed.
    auto open = std::move(m_open);
    // A moved-from hash has no promised content, so it is emptied explicitly.
    m_open.clear();
    for (auto& stop : open)
        if (stop)
            stop();
}

void BaseProtocol::setStore(O0AbstractStore* store)
{
    // Only a store this protocol still owns is deleted; one given another parent is left alone.
    if (m_store && m_store != store && m_store->parent() == this)
        m_store->deleteLater();
    m_store = store;
    if (store)
        store->setParent(this);
}

O0AbstractStore* BaseProtocol::store() const
{
    return m_store;
}

void BaseProtocol::SetApplicationName(const QString& name)
{
    m_applicationName = name;
}

QString BaseProtocol::ApplicationName() const
{
    return m_applicationName;
}

void BaseProtocol::CancelRequest(qint64 id)
{
    const auto found = m_open.find(id);
    if (found == m_open.end())
        return;
    // The id is erased before stop runs, so code that stop sets off already finds the request
    // closed.
    std::function<void()> stop = std::move(found.value());
    m_open.erase(found);
    if (stop)
        stop();
}

bool BaseProtocol::IsOpen(qint64 id) const
{
    return m_open.contains(id);
}

int BaseProtocol::OpenRequestCount() const
{
    return m_open.size();
}

qint64 BaseProtocol::StartRequest()
{
    // Ids count up from 1 and are not reused, so a late queued answer cannot meet a newer request.
    const qint64 id = m_nextId++;
    m_open.insert(id, nullptr);
    return id;
}

void BaseProtocol::SetStop(qint64 id, std::function<void()> stop)
{
    const auto found = m_open.find(id);
    if (found != m_open.end())
        found.value() = std::move(stop);
}

void BaseProtocol::Answer(qint64 id, std::function<void()> answer)
{
    SetStop(id, nullptr);
    QMetaObject::invokeMethod(
        this,
        [this, id, answer = std::move(answer)] {
            // Closed meanwhile (cancelled): the answer is dropped.
            if (!m_open.remove(id))
                return;
            answer();
        },
        Qt::QueuedConnection);
}

QString BaseProtocol::StoredValue(const QString& key) const
{
    if (m_store)
        return m_store->value(key, QString());
    return m_memory.value(key);
}

void BaseProtocol::SetStoredValue(const QString& key, const QString& value)
{
    if (m_store) {
        m_store->setValue(key, value);
        return;
    }
    if (value.isEmpty())
        m_memory.remove(key);
    else
        m_memory.insert(key, value);
}

}  // namespace Social
}  // namespace Zelbor
