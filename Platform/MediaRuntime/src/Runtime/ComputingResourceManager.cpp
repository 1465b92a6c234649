/*
 * Reports how much of a resource may be used: usable cores for the CPU, 1 otherwise.
 */
#include <MediaRuntime/Runtime/ComputingResourceManager.h>

#include <BaseRuntime/Util/UsableCores.h>

namespace Zelbor {
namespace Core {

int ComputingResourceManager::GetMaxResource(Resource resource) const
{
    switch (resource) {
        case CPU:
            return UsableCores();
    }
    return 1;
}

}  // namespace Core
}  // namespace Zelbor
