#include <MediaRuntime/Runtime/ComputingResourceManager.h>

#include <algorithm>
#include <thread>

namespace Zelbor {
namespace Core {

int ComputingResourceManager::GetMaxResource(Resource resource) const
{
    switch (resource) {
        case CPU:
            return std::max(1u, std::thread::hardware_concurrency());
    }
    return 1;
}

}  // namespace Core
}  // namespace Zelbor
