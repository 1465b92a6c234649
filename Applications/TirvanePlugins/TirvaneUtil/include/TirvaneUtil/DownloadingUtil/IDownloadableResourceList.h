#pragma once

#include <string>

namespace Zelbor {
namespace Tirvane {

class IDownloadableResourceInfo;

// The finished resources of a DownloadableResourceList.
class IDownloadableResourceList
{
public:
    virtual ~IDownloadableResourceList() = default;
    // The ready resource of that name; null when none became ready.
    virtual const IDownloadableResourceInfo* GetResourceInfo(const std::string& name) const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
