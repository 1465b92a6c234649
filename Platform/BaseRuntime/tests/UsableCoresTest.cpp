/*
 * Checks how many cores a process may use: the size of its affinity mask, lowered by a control
 * group's CPU quota. The table-driven test builds a small imitation of the proc and sysfs trees in
 * a temporary folder and hands that folder to UsableCoresUnder as the root, so the results don't
 * depend on the machine. The second test calls UsableCores on the running system, so it compares
 * its answers with the mask it reads or sets itself rather than with fixed numbers.
 */
#include <BaseRuntime/Util/UsableCores.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>

namespace Zelbor {
namespace Core {
namespace {

// A root folder holding the files the count reads, each given as (path under the root, text).
struct CoresCase
{
    const char* name;
    // A file left out of the list does not exist under the root, which is itself part of the case.
    std::vector<std::pair<const char*, const char*>> files;
    int expected;
};

const char* const kStatus = "proc/self/status";
// Each line reads hierarchy:controllers:path. The v2 group is the one with number 0 and no
// controllers, as in "0::/app"; v1 lines name theirs, as in "1:cpu,cpuacct:/app".
const char* const kCgroup = "proc/self/cgroup";

// The expected count is the smaller of the mask's size and quota / period rounded up. The list
// "0,2,4-6,9" holds 1 + 1 + 3 + 1 = 6 cores. A quota of 150000 in 100000 is 1.5 cores and gives 2;
// 5000 in 100000 is 0.05 and gives 1. With 600000 in 100000 the quota allows 6, but the mask 0-1
// keeps the result at 2. In "/slice/app" the group has no limit of its own, yet 300000 in 100000
// on its parent gives 3. Where the quota is absent, malformed or has a zero period, the mask alone
// counts.
const std::vector<CoresCase> kCases = {
    {"affinity alone", {{kStatus, "Name:\tx\nCpus_allowed:\tff\nCpus_allowed_list:\t0-7\n"}}, 8},
    {"affinity of six", {{kStatus, "Cpus_allowed_list:\t0-5\n"}}, 6},
    {"affinity in pieces", {{kStatus, "Cpus_allowed_list:\t0,2,4-6,9\n"}}, 6},
    {"affinity of one", {{kStatus, "Cpus_allowed_list:\t3\n"}}, 1},
    {"v2 without a quota",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "0::/app\n"},
      {"sys/fs/cgroup/app/cpu.max", "max 100000\n"}},
     8},
    {"v2 quota of two cores",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "0::/app\n"},
      {"sys/fs/cgroup/app/cpu.max", "200000 100000\n"}},
     2},
    {"v2 part of a core rounds up",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "0::/app\n"},
      {"sys/fs/cgroup/app/cpu.max", "150000 100000\n"}},
     2},
    {"v2 under a core is one",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "0::/app\n"},
      {"sys/fs/cgroup/app/cpu.max", "5000 100000\n"}},
     1},
    {"v2 a parent's quota holds",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "0::/slice/app\n"},
      {"sys/fs/cgroup/slice/cpu.max", "300000 100000\n"},
      {"sys/fs/cgroup/slice/app/cpu.max", "max 100000\n"}},
     3},
    {"v2 the container's root",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "0::/\n"},
      {"sys/fs/cgroup/cpu.max", "400000 100000\n"}},
     4},
    {"v2 affinity below the quota",
     {{kStatus, "Cpus_allowed_list:\t0-1\n"},
      {kCgroup, "0::/app\n"},
      {"sys/fs/cgroup/app/cpu.max", "600000 100000\n"}},
     2},
    {"v2 beside v1",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "1:cpu,cpuacct:/\n0::/app\n"},
      {"sys/fs/cgroup/unified/app/cpu.max", "500000 100000\n"}},
     5},
    {"v1 without a quota",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "4:memory:/x\n1:cpu,cpuacct:/app\n"},
      {"sys/fs/cgroup/cpu,cpuacct/app/cpu.cfs_quota_us", "-1\n"},
      {"sys/fs/cgroup/cpu,cpuacct/app/cpu.cfs_period_us", "100000\n"}},
     8},
    {"v1 quota under the joined names",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "1:cpu,cpuacct:/app\n"},
      {"sys/fs/cgroup/cpu,cpuacct/app/cpu.cfs_quota_us", "300000\n"},
      {"sys/fs/cgroup/cpu,cpuacct/app/cpu.cfs_period_us", "100000\n"}},
     3},
    {"v1 quota under cpu",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "3:cpuacct,cpu:/app\n"},
      {"sys/fs/cgroup/cpu/app/cpu.cfs_quota_us", "50000\n"},
      {"sys/fs/cgroup/cpu/app/cpu.cfs_period_us", "10000\n"}},
     5},
    {"v1 other controllers set nothing",
     {{kStatus, "Cpus_allowed_list:\t0-7\n"},
      {kCgroup, "2:cpuacct:/app\n"},
      {"sys/fs/cgroup/cpuacct/app/cpu.cfs_quota_us", "100000\n"},
      {"sys/fs/cgroup/cpuacct/app/cpu.cfs_period_us", "100000\n"}},
     8},
    {"malformed quota sets nothing",
     {{kStatus, "Cpus_allowed_list:\t0-3\n"},
      {kCgroup, "0::/app\n"},
      {"sys/fs/cgroup/app/cpu.max", "lots 100000\n"}},
     4},
    {"zero period sets nothing",
     {{kStatus, "Cpus_allowed_list:\t0-3\n"},
      {kCgroup, "0::/app\n"},
      {"sys/fs/cgroup/app/cpu.max", "100000 0\n"}},
     4},
};

TEST(UsableCoresTest, CountsTheAffinityMaskLoweredToTheControlGroupsQuota)
{
    for (const CoresCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's quota files from being found by the next.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const auto& [path, text] : c.files) {
            const std::filesystem::path file = std::filesystem::path(root.path().toStdString()) / path;
            // Opening an output stream does not create missing folders.
            std::filesystem::create_directories(file.parent_path());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the count reads it.
            std::ofstream(file) << text;
        }
        EXPECT_EQ(UsableCoresUnder(root.path().toStdString()), c.expected);
    }
}

// The process's own count follows the calling thread's affinity mask.
TEST(UsableCoresTest, FollowsTheThreadsAffinityMask)
{
    // Holds the mask the test was started with, which may already be narrower than the machine.
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    const int allowed = CPU_COUNT(&all);
    // Any quota in force is already part of this number, which makes it the upper limit for the
    // narrower masks below.
    const int usable = UsableCores();
    EXPECT_GE(usable, 1);
    EXPECT_LE(usable, allowed);

    std::vector<int> cores;
    // Allowed cores need not start at 0 or be adjacent: under a mask of 4-5 the usable numbers are
    // 4 and 5, and picking 0 would ask for a core outside it.
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &all))
            cores.push_back(core);
    // With one allowed core the round for 2 is skipped. With a quota of one core, the round for 2
    // still expects min(2, 1) = 1.
    for (const int wanted : {1, 2}) {
        if (wanted > allowed)
            continue;
        SCOPED_TRACE(wanted);
        // Stays 0 when the mask cannot be set, which fails the comparison below because the
        // expected value is at least 1.
        int counted = 0;
        // Affinity belongs to a thread, so a short-lived one takes the narrow mask and the test's
        // own thread keeps its mask. Joining before the comparison makes the write to counted
        // visible here.
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (int i = 0; i < wanted; ++i)
                CPU_SET(cores[i], &some);
            if (sched_setaffinity(0, sizeof(some), &some) == 0)
                counted = UsableCores();
        }).join();
        // A control group's quota under the mask still holds.
        EXPECT_EQ(counted, std::min(wanted, usable));
    }
}

}  // namespace
}  // namespace Core
}  // namespace Zelbor
