#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <string>

namespace Zelbor {
namespace Core {

// The number of cores this process may keep busy at once, which every worker pool is sized to: the cores
// of the calling thread's affinity mask (sched_getaffinity), lowered to the processor quota of its control
// group (cgroup v2 `cpu.max`, v1 `cpu.cfs_quota_us` over `cpu.cfs_period_us`, the smallest along the group's
// path, rounded up). At least 1. Read afresh on each call: callers size their pools once.
BASERUNTIME_EXPORT int UsableCores();

// The same, with the files read under `root` in place of "/": the affinity mask from the
// "Cpus_allowed_list" line of `root`/proc/self/status, the control groups from `root`/proc/self/cgroup and
// their limits from under `root`/sys/fs/cgroup. A file that is missing or unreadable sets no limit.
BASERUNTIME_EXPORT int UsableCoresUnder(const std::string& root);

}  // namespace Core
}  // namespace Zelbor
