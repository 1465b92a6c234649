/*
 * Downloads an indexed set of items and condenses their separate statuses into one for the
 * registered handlers. StartDownload builds a resource for each item; each stores its latest
 * status and calls UpdateStatus, which looks at the whole set and passes one verdict to Tell.
 * MissingNames and IsResourcesExists ignore those statuses and look at the disk, so they work
 * before a download has started. The internet check is shared by all lists and can be replaced.
 */
#include <TirvaneUtil/DownloadingUtil/IndexedDownloadableResourceList.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>
#include <TirvaneUtil/DownloadingUtil/IDownloadStatusHandler.h>
#include <TirvaneUtil/DownloadingUtil/IIndexedDownloadableListCallback.h>

#include <AppFrame/Actions/InternetConnection.h>
#include <PathHelper/ResourcePaths.h>

#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

std::mutex g_checkMutex;
std::function<bool()> g_internetCheck;

// The function is copied under the lock but called outside it, so a slow check does not block
// SetInternetCheck, and a check may itself call that method without deadlock.
bool InternetAvailable()
{
    std::function<bool()> check;
    {
        std::lock_guard<std::mutex> lock(g_checkMutex);
        check = g_internetCheck;
    }
    return check ? check() : App::IsInternetConnectionAvailable();
}

}  // namespace

class IndexedDownloadableResourceList::Impl : public IIndexedDownloadableListCallback
{
public:
    // Has to differ from the DownloadInfo statuses, or a resource still being checked would count
    // as one that has reported.
    static constexpr int PENDING = -1;

    class DownloadableResourceWithStatusCallBack : public DownloadableResource
    {
    public:
        DownloadableResourceWithStatusCallBack(std::size_t index, IIndexedDownloadableListCallback* list)
            : m_index(index), m_list(list)
        {
        }
        // PENDING until the resource reports a status of its own (its file is still being checked).
        int LastStatus() const { return m_lastStatus; }

    protected:
        // The status is stored before the list is told, because UpdateStatus reads it back from
        // the resource.
        void SetStatus(const DownloadInfo& info) override
        {
            m_lastStatus = info.status;
            m_list->UpdateStatus(m_index);
        }

    private:
        std::size_t m_index;
        IIndexedDownloadableListCallback* m_list;
        int m_lastStatus = PENDING;
    };

    explicit Impl(std::vector<IDownloadStatusHandler*>&& handlers) : m_handlers(std::move(handlers)) {}

    // m_handlers is declared after m_resources and would be destroyed first; emptying the
    // resources here lets them go while the handlers are still there.
    ~Impl() override
    {
        while (!m_resources.empty())
            m_resources.pop_back();
    }

    // The index is not used, as the verdict depends on the whole set. The worst state wins: no
    // connection, Error, NotDownloaded, Downloading, then Done. So Done, Downloading and Error
    // together give Error, while Done, Downloading and PENDING give Downloading if the connection
    // is up.
    void UpdateStatus(std::size_t) override
    {
        const auto any = [this](int status) {
            return std::any_of(m_resources.begin(), m_resources.end(),
                               [status](const auto& resource) { return resource->LastStatus() == status; });
        };
        const bool allDone = !m_resources.empty() &&
                             std::all_of(m_resources.begin(), m_resources.end(), [](const auto& resource) {
                                 return resource->LastStatus() == DownloadInfo::Done;
                             });
        // A resource whose file is still being checked is missing nothing yet: while the others are done,
        // the list says nothing until it has reported.
        const bool missing = std::any_of(m_resources.begin(), m_resources.end(), [](const auto& resource) {
            return resource->LastStatus() != PENDING && resource->LastStatus() != DownloadInfo::Done;
        });
        // The connection only matters while something is still missing.
        if (missing && !InternetAvailable())
            Tell(DownloadInfo{DownloadInfo::Error, 0});
        else if (any(DownloadInfo::Error))
            Tell(DownloadInfo{DownloadInfo::Error, 0});
        else if (any(DownloadInfo::NotDownloaded))
            Tell(DownloadInfo{DownloadInfo::NotDownloaded, 0});
        else if (any(DownloadInfo::Downloading))
            Tell(DownloadInfo{DownloadInfo::Downloading, 0});
        else if (allDone)
            Tell(DownloadInfo{DownloadInfo::Done, 0});
    }

    void Tell(const DownloadInfo& info)
    {
        for (IDownloadStatusHandler* handler : m_handlers)
            handler->HandleStatus(info);
    }

    std::vector<std::unique_ptr<DownloadableResourceWithStatusCallBack>> m_resources;
    std::vector<DownloadableItem> m_items;
    std::vector<IDownloadStatusHandler*> m_handlers;
};

IndexedDownloadableResourceList::IndexedDownloadableResourceList(
    std::vector<IDownloadStatusHandler*>&& handlers)
    : m_impl(std::make_unique<Impl>(std::move(handlers)))
{
}

IndexedDownloadableResourceList::~IndexedDownloadableResourceList() = default;

// Changes what MissingNames looks for at once, but resources already created keep running with the
// old items until the next StartDownload.
void IndexedDownloadableResourceList::SetResources(const std::vector<DownloadableItem>& items)
{
    m_impl->m_items = items;
}

void IndexedDownloadableResourceList::StartDownload()
{
    // With no items the handlers hear nothing, not even Done.
    if (m_impl->m_items.empty())
        return;
    // Each start drops the previous resources, so the statuses begin at PENDING again. A handler
    // must not call this from HandleStatus, since it would destroy the resource whose SetStatus is
    // still running.
    while (!m_impl->m_resources.empty())
        m_impl->m_resources.pop_back();
    for (std::size_t index = 0; index < m_impl->m_items.size(); ++index) {
        m_impl->m_resources.push_back(
            std::make_unique<Impl::DownloadableResourceWithStatusCallBack>(index, m_impl.get()));
        m_impl->m_resources.back()->Init(m_impl->m_items[index]);
    }
    // Started only after the whole set exists, since a start may report at once. With two items, a
    // Done from the first would otherwise find a set of one and announce Done for the list.
    for (std::size_t index = 0; index < m_impl->m_resources.size(); ++index)
        m_impl->m_resources[index]->StartDownload(false);
}

bool IndexedDownloadableResourceList::IsResourcesExists() const
{
    return MissingNames().isEmpty();
}

// The item's text form locates the file, while the returned list holds item names for display. An
// empty item list yields an empty result, which IsResourcesExists reads as all present.
QStringList IndexedDownloadableResourceList::MissingNames() const
{
    QStringList missing;
    for (const DownloadableItem& item : m_impl->m_items) {
        const std::string path = RudidUtil::GetDownloadableResourcesPath(item.ToString(true).toStdString());
        if (!QFileInfo::exists(QString::fromStdString(path)))
            missing.append(item.name);
    }
    return missing;
}

// An empty function brings back the application's own connection check.
void IndexedDownloadableResourceList::SetInternetCheck(std::function<bool()> check)
{
    std::lock_guard<std::mutex> lock(g_checkMutex);
    g_internetCheck = std::move(check);
}

}  // namespace Tirvane
}  // namespace Zelbor
