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

    // At least 1. CPU: the cores the process may use (its affinity mask and control group quota).
    int GetMaxResource(Resource resource) const;
};

}  // namespace Core
}  // namespace Zelbor
