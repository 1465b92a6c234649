#pragma once

namespace Zelbor {
namespace Tirvane {

// The status of a downloadable resource: a code and a percentage from 0 to 100. Done always carries 100.
struct DownloadInfo
{
    enum Status : int
    {
        NotDownloaded = 0,
        Downloading = 1,
        Done = 2,
        Error = 3,
    };

    int status = NotDownloaded;
    int percent = 0;

    bool operator==(const DownloadInfo& other) const
    {
        return status == other.status && percent == other.percent;
    }
    bool operator!=(const DownloadInfo& other) const { return !(*this == other); }
};

}  // namespace Tirvane
}  // namespace Zelbor
