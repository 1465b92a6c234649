#pragma once

#include <TirvaneUtil/DownloadingUtil/DownloadableItem.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class IDownloadStatusHandler;

// Fetches the resources one control needs together and folds their statuses into one: error when one
// failed (or, while one is still missing, when there is no internet connection), else not downloaded,
// downloading, and done ({2, 0}) when all are. A resource whose file is still being checked counts as
// missing nothing: while the others are done, nothing is told. Interface thread only.
class TIRVANEUTIL_EXPORT IndexedDownloadableResourceList
{
public:
    // The handlers are told in this order; they are not owned.
    explicit IndexedDownloadableResourceList(std::vector<IDownloadStatusHandler*>&& handlers);
    ~IndexedDownloadableResourceList();
    IndexedDownloadableResourceList(const IndexedDownloadableResourceList&) = delete;
    IndexedDownloadableResourceList& operator=(const IndexedDownloadableResourceList&) = delete;

    // Replaces the items; the resources stay until the next StartDownload.
    void SetResources(const std::vector<DownloadableItem>& items);
    // Makes new resources for the items and starts them (without force). Nothing without items.
    void StartDownload();
    // Whether the local file of every item exists (true without items).
    bool IsResourcesExists() const;
    // The names of the items whose local file is missing, in the items' order.
    QStringList MissingNames() const;

    // The internet check (App::IsInternetConnectionAvailable unless replaced); an empty function puts the
    // standard one back.
    static void SetInternetCheck(std::function<bool()> check);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
