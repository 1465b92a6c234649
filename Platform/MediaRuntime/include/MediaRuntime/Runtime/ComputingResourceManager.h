#pragma once

#include <MediaRuntime/MediaRuntimeExport.h>

namespace Zelbor {
namespace Core {

// How much of each computing resource worker pools may use.
class MEDIARUNTIME_EXPORT ComputingResourceManager
{
public:
    enum Resource : int
    {
        CPU = 0,
    };

    // At least 1.
    int GetMaxResource(Resource resource) const;
};

}  // namespace Core
}  // namespace Zelbor
