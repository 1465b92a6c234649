#include <BaseRuntime/Util/UsableCores.h>

#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Zelbor {
namespace Core {
namespace {

constexpr int kNoLimit = INT_MAX;

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::ostringstream stream;
    stream << file.rdbuf();
    text = stream.str();
    return true;
}

bool ParseCount(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0';
}

// The number of cores in a list such as "0-5,7" (as in /proc/self/status); 0 if it cannot be read.
int CountCoreList(std::string list)
{
    boost::algorithm::trim(list);
    if (list.empty())
        return 0;
    std::vector<std::string> ranges;
    boost::algorithm::split(ranges, list, [](char c) { return c == ','; });
    long long cores = 0;
    for (std::string& range : ranges) {
        boost::algorithm::trim(range);
        const std::size_t dash = range.find('-');
        long long first = 0;
        long long last = 0;
        if (!ParseCount(range.substr(0, dash), first))
            return 0;
        if (dash == std::string::npos)
            last = first;
        else if (!ParseCount(range.substr(dash + 1), last))
            return 0;
        if (first < 0 || last < first)
            return 0;
        cores += last - first + 1;
    }
    return static_cast<int>(std::min<long long>(cores, kNoLimit));
}

// Whole cores for a quota over a period, rounded up; kNoLimit for no (or a malformed) quota.
int QuotaCores(long long quota, long long period)
{
    if (quota <= 0 || period <= 0)
        return kNoLimit;
    return static_cast<int>(std::min<long long>((quota + period - 1) / period, kNoLimit));
}

// cgroup v2: "max 100000" or "<quota> <period>".
int CpuMaxCores(const std::string& folder)
{
    std::string text;
    if (!ReadFile(folder + "/cpu.max", text))
        return kNoLimit;
    std::istringstream fields(text);
    std::string quota;
    std::string period;
    fields >> quota >> period;
    long long q = 0;
    long long p = 0;
    if (quota == "max" || !ParseCount(quota, q) || !ParseCount(period, p))
        return kNoLimit;
    return QuotaCores(q, p);
}

// cgroup v1: the quota (-1 for none) over the period, in microseconds.
int CfsQuotaCores(const std::string& folder)
{
    std::string quota;
    std::string period;
    if (!ReadFile(folder + "/cpu.cfs_quota_us", quota) || !ReadFile(folder + "/cpu.cfs_period_us", period))
        return kNoLimit;
    boost::algorithm::trim(quota);
    boost::algorithm::trim(period);
    long long q = 0;
    long long p = 0;
    if (!ParseCount(quota, q) || !ParseCount(period, p))
        return kNoLimit;
    return QuotaCores(q, p);
}

// The smallest limit from the group's own folder up to the hierarchy's root. Inside a container the
// group's path may name folders that the container's view of the hierarchy does not have: those read as
// no limit, and the root of the mount (the container's own group) still counts.
template <typename Read>
int SmallestAlongPath(const std::string& mount, std::string path, Read read)
{
    int cores = kNoLimit;
    while (true) {
        cores = std::min(cores, read(mount + path));
        if (path.empty() || path == "/")
            break;
        const std::size_t slash = path.find_last_of('/');
        path = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
    }
    return cores;
}

// The processor quota of the process's control groups, from root/proc/self/cgroup.
int ControlGroupCores(const std::string& root)
{
    std::string text;
    if (!ReadFile(root + "/proc/self/cgroup", text))
        return kNoLimit;
    const std::string mounts = root + "/sys/fs/cgroup";
    int cores = kNoLimit;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // "<id>:<controllers>:<path>"; v2 has id 0 and no controllers.
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (controllers.empty()) {
            // Unified alone at /sys/fs/cgroup, or beside v1 under /sys/fs/cgroup/unified.
            for (const char* mount : {"", "/unified"})
                cores = std::min(cores, SmallestAlongPath(mounts + mount, path, CpuMaxCores));
            continue;
        }
        std::vector<std::string> names;
        boost::algorithm::split(names, controllers, [](char c) { return c == ','; });
        if (std::find(names.begin(), names.end(), "cpu") == names.end())
            continue;
        // The v1 cpu controller is mounted under its own name or under the joined names.
        for (const std::string& mount : {std::string("/cpu"), "/" + controllers})
            cores = std::min(cores, SmallestAlongPath(mounts + mount, path, CfsQuotaCores));
    }
    return cores;
}

// The smaller of the two limits; with neither known, the cores the system reports.
int Combine(int affinity, int quota)
{
    const int cores = std::min(affinity > 0 ? affinity : kNoLimit, quota);
    if (cores == kNoLimit)
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return std::max(1, cores);
}

int AffinityCores()
{
#if defined(__linux__)
    // Masks wider than cpu_set_t's 1024 cores need a larger set.
    for (int size = CPU_SETSIZE; size <= 64 * CPU_SETSIZE; size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set)
            break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int cores = read ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read)
            return cores;
        if (errno != EINVAL)
            break;
    }
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int UsableCoresUnder(const std::string& root)
{
    std::string status;
    int affinity = 0;
    if (ReadFile(root + "/proc/self/status", status)) {
        std::istringstream lines(status);
        std::string line;
        const std::string key = "Cpus_allowed_list:";
        while (std::getline(lines, line))
            if (line.compare(0, key.size(), key) == 0)
                affinity = CountCoreList(line.substr(key.size()));
    }
    return Combine(affinity, ControlGroupCores(root));
}

int UsableCores()
{
    return Combine(AffinityCores(), ControlGroupCores(""));
}

}  // namespace Core
}  // namespace Zelbor
