#pragma once

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableItem.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class IDownloadableResourceList;

// Fetches a set of resources and calls finished once, when every resource has answered: true when all
// became ready, with access to the ready ones. Interface thread only.
class TIRVANEUTIL_EXPORT DownloadableResourceList : public QObject
{
    Q_OBJECT

public:
    struct Initializer
    {
        std::vector<DownloadableItem> items;
        std::function<void(bool allReady, const IDownloadableResourceList& list)> finished;
        // The list deletes itself (deleteLater) right after calling finished.
        bool deleteWhenFinished = false;
    };

    DownloadableResourceList(const Initializer& initializer, bool startNow);
    ~DownloadableResourceList() override;

    // Starts every resource without force; without resources calls finished with true at once.
    void StartDownload();
    // Whether every resource is done and its file is there (true without resources).
    bool IsResourcesExists() const;

protected:
    // Told of every status change of every resource.
    virtual void HandleResourceStatus(const DownloadInfo& info) {}

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
