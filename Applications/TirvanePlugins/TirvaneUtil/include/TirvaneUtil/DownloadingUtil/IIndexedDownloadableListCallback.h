#pragma once

#include <cstddef>

namespace Zelbor {
namespace Tirvane {

// Told by a resource of an indexed list that its status changed.
class IIndexedDownloadableListCallback
{
public:
    virtual ~IIndexedDownloadableListCallback() = default;
    virtual void UpdateStatus(std::size_t index) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
