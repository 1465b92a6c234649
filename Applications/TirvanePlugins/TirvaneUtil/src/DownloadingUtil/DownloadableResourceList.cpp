/*
 * Downloads a set of resources as one batch and reports a single result when the last has
 * answered. The constructor builds a DownloadableResource for each item and ties it to the
 * counters in Impl. OnDownload counts the answers, and Finish calls the finished callback and, if
 * asked, schedules the list's deletion.
 */
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceList.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>
#include <TirvaneUtil/DownloadingUtil/IDownloadableResourceList.h>

#include <QFile>

namespace Zelbor {
namespace Tirvane {

class DownloadableResourceList::Impl : public IDownloadableResourceList
{
public:
    // Emptied in the destructor body, from last to first, so the resources go while the other
    // members, which their handlers use, still exist.
    ~Impl() override
    {
        while (!resources.empty())
            resources.pop_back();
    }

    // Searches only resources that answered ready; a name that failed or has not answered gives
    // null. Of equal names, the first to become ready is returned.
    const IDownloadableResourceInfo* GetResourceInfo(const std::string& name) const override
    {
        for (const IDownloadableResourceInfo* info : readyInfos) {
            if (info->GetName() == name)
                return info;
        }
        return nullptr;
    }

    void OnDownload(bool ready, const IDownloadableResourceInfo& info)
    {
        if (ready) {
            ++succeeded;
            readyInfos.push_back(&info);
        }
        ++answered;
        // With three items answering ready, failed and ready, the third answer makes answered 3
        // and succeeded 2, so Finish gets false.
        if (answered != resources.size())
            return;
        Finish(succeeded == answered);
    }

    void Finish(bool allReady)
    {
        finished(allReady, *this);
        // deleteLater waits for the event loop, so the handler call that led here can return
        // before the list goes.
        if (deleteTarget)
            deleteTarget->deleteLater();
    }

    std::function<void(bool, const IDownloadableResourceList&)> finished;
    std::function<void(const DownloadInfo&)> statusCallback;
    QObject* deleteTarget = nullptr;
    std::vector<std::unique_ptr<DownloadableResource>> resources;
    std::vector<const IDownloadableResourceInfo*> readyInfos;
    std::size_t answered = 0;
    std::size_t succeeded = 0;
};

DownloadableResourceList::DownloadableResourceList(const Initializer& initializer, bool startNow)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->finished = initializer.finished;
    m_impl->statusCallback = [this](const DownloadInfo& info) { HandleResourceStatus(info); };
    m_impl->deleteTarget = initializer.deleteWhenFinished ? this : nullptr;
    for (const DownloadableItem& item : initializer.items) {
        auto resource = std::make_unique<DownloadableResource>();
        resource->Init(item);
        resource->SetDownloadHandler(
            [impl = m_impl.get()](bool ready, const IDownloadableResourceInfo& info) {
                impl->OnDownload(ready, info);
            });
        resource->SetStatusCallback(m_impl->statusCallback);
        m_impl->resources.push_back(std::move(resource));
    }
    // Starting comes after the loop because OnDownload compares with resources.size(); an
    // immediate answer from the first of two items would otherwise end the batch at one.
    if (startNow)
        StartDownload();
}

DownloadableResourceList::~DownloadableResourceList() = default;

void DownloadableResourceList::StartDownload()
{
    // No resource would ever answer for an empty batch, so it finishes as a success at once,
    // inside the constructor if startNow is set.
    if (m_impl->resources.empty()) {
        m_impl->Finish(true);
        return;
    }
    for (const auto& resource : m_impl->resources)
        resource->StartDownload(false);
}

bool DownloadableResourceList::IsResourcesExists() const
{
    for (const auto& resource : m_impl->resources) {
        if (!QFile::exists(resource->GetFilePath()))
            return false;
    }
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
