/*
 * Builds container properties: a named one with a time and a count as children, and an empty one
 * made without a name.
 */
#include <BaseRuntime/Property/Statistics.h>

namespace Zelbor {
namespace Core {

Property MakeStatistics(const std::string& name, std::int64_t time, std::uint64_t count)
{
    Property statistics(name);
    statistics.MakeContainer();
    statistics.CreateChildT("time", time);
    statistics.CreateChildT("count", count);
    return statistics;
}

Property GetRootItem()
{
    Property root;
    root.MakeContainer();
    return root;
}

}  // namespace Core
}  // namespace Zelbor
