#pragma once

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>

namespace Zelbor {
namespace Tirvane {

// Receives one aggregated status for a set of resources.
class IDownloadStatusHandler
{
public:
    virtual ~IDownloadStatusHandler() = default;
    virtual void HandleStatus(const DownloadInfo& info) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
