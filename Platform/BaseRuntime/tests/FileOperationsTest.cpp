/*
 * Runs the file operations on real files in a temporary folder and checks both the files left
 * behind and the progress calls made on the way. A recording controller stores those calls under a
 * mutex, since an asynchronous copy reports from another thread; tests of such copies wait for the
 * end event before they look at anything. ExpectWellFormedRun then checks the order of the calls
 * for finished, stopped and failed runs alike. Tests that could delete or move something of value
 * first redirect the environment to the temporary folder, or run in a child process where the
 * kernel refuses removals.
 */
#include <BaseRuntime/Files/FileOperations.h>
#include <BaseRuntime/Files/TempFiles.h>
#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Zelbor;
using namespace Zelbor::Core;

namespace {

// Test files are a multiple of this plus a few bytes, so that their last part is not a round size;
// the stop test uses an exact multiple.
constexpr std::size_t kMiB = 1 << 20;

// A controller that records every call and can ask for a stop after a number of progress reports.
class RecordingProgress : public virtual IProgressController
{
public:
    enum Kind
    {
        EventNotify,
        EventMaximum,
        EventProgress,
        EventIncrement,
    };
    // The meaning of value follows kind: the NotifyEvent, the maximum, the position reached or the
    // increment.
    struct Event
    {
        Kind kind;
        long long value;
    };

    // With the default of -1 a stop is never asked for. Zero would ask for it at the first check,
    // and 2 does so once two positions have been reported.
    explicit RecordingProgress(int stopAfterProgress = -1) : m_stopAfterProgress(stopAfterProgress) {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Notify(NotifyEvent event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back({EventNotify, event});
        // Whatever is not the start counts as an end: finished, stopped or failed. The event is
        // stored under the same lock before the flag is set, so a woken waiter finds it in the
        // list.
        if (event != NotifyStarted) {
            m_ended = true;
            m_endedChanged.notify_all();
        }
    }
    void SetMaximum(long long maximum) override { Record(EventMaximum, maximum); }
    void SetProgress(long long progress) override
    {
        // Record locks and releases the mutex itself, so it must run before the lock below. The
        // mutex is not recursive, and calling it with the lock held would block forever.
        Record(EventProgress, progress);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_progressCalls;
    }
    // Recorded so that a mix of increments and positions can be noticed, but not counted towards
    // the stop.
    void IncProgress(long long delta) override { Record(EventIncrement, delta); }
    bool CheckForStop() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stays true once reached: with a limit of 2 the answer is false after one report and true
        // from the second on.
        return m_stopAfterProgress >= 0 && m_progressCalls >= m_stopAfterProgress;
    }

    std::vector<Event> Events() const
    {
        // Gives a copy, so the caller can walk through the events without holding the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    bool WaitForEnd(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag is tested before waiting, so an end that came earlier is not missed, and again
        // after each wake-up. The result is false when the limit passes first.
        return m_endedChanged.wait_for(lock, limit, [this] { return m_ended; });
    }

private:
    void Record(Kind kind, long long value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back({kind, value});
    }

    RefCountImpl m_refCount;
    // Mutable because CheckForStop and Events are const but still have to lock.
    mutable std::mutex m_mutex;
    std::condition_variable m_endedChanged;
    std::vector<Event> m_events;
    int m_stopAfterProgress;
    int m_progressCalls = 0;
    bool m_ended = false;
};

// Checks the shape of a recorded run: started first, the maximum before any progress, progress never
// going back, exactly one end event and nothing after it. Gives the maximum and the last progress.
void ExpectWellFormedRun(const std::vector<RecordingProgress::Event>& events, NotifyEvent end,
                         long long* maximum = nullptr, long long* lastProgress = nullptr)
{
    // Start, maximum and end are the least a run may have, and the indexing below relies on them.
    // A failed ASSERT leaves this helper only: the caller goes on with its outputs unchanged.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().kind, RecordingProgress::EventNotify);
    EXPECT_EQ(events.front().value, NotifyStarted);
    EXPECT_EQ(events[1].kind, RecordingProgress::EventMaximum);
    EXPECT_EQ(events.back().kind, RecordingProgress::EventNotify);
    EXPECT_EQ(events.back().value, end);

    long long progress = 0;
    // Looks at what lies between the first and the last event, so a notification found here is a
    // second start or an early end.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        const auto& event = events[i];
        EXPECT_NE(event.kind, RecordingProgress::EventNotify) << "a second notification at " << i;
        EXPECT_NE(event.kind, RecordingProgress::EventIncrement) << "increments mixed with positions";
        if (event.kind == RecordingProgress::EventMaximum) {
            EXPECT_EQ(i, 1u) << "the maximum set again";
        }
        if (event.kind == RecordingProgress::EventProgress) {
            // Equal positions are accepted; only a step back fails.
            EXPECT_GE(event.value, progress) << "progress went back at " << i;
            progress = event.value;
        }
    }
    if (maximum)
        *maximum = events[1].value;
    // Stays 0 when the run ended before any position was reported.
    if (lastProgress)
        *lastProgress = progress;
}

// Bytes that differ from one offset to the next and do not repeat with the chunk size.
std::string MakeBytes(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    // With seed 1 the bytes start 1, 132, 12. The pattern repeats after 251 bytes, and as 251 is
    // an odd prime, a block shifted by a power of two never lines up with it, so misplaced or
    // repeated blocks show in a comparison.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(seed)) % 251);
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // Tests name files in folders that do not exist yet, so the parents are made here.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so comparing with a text that is not
    // empty also proves that the file exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ioPath ToIo(const fs::path& path)
{
    return ioPath(path.u8string());
}

fs::perms PermsOf(const fs::path& path)
{
    // Follows links, so for a link these are the permissions of its target.
    return fs::status(path).permissions() & fs::perms::mask;
}

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // The old state is read in the initializer list, which runs before this body; the other
        // way round the old value would be lost.
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty array both for an unset and for an empty variable, so the flag is
        // needed to restore the right one of the two.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would put the old value back twice, the first time too early.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive the object; the callers pass
    // literals.
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// gtest makes a new fixture for each test, so tests do not see each other's files, and
// QTemporaryDir removes the folder at the end.
class FileOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    fs::path Path(const std::string& relative) const
    {
        return fs::path(m_dir.path().toStdString()) / relative;
    }

    QTemporaryDir m_dir;
};

TEST_F(FileOperationsTest, CopiesFilesAndFolderTreesWithProgress)
{
    const std::string photo = MakeBytes(2 * kMiB + kMiB / 2 + 7, 1);
    const std::string nested = MakeBytes(kMiB + 1, 2);
    WriteFile(Path("src/photo.raw"), photo);
    WriteFile(Path("src/album/a.txt"), "first");
    WriteFile(Path("src/album/nested/b.bin"), nested);
    WriteFile(Path("src/album/run.sh"), "#!/bin/sh\n");
    fs::create_directories(Path("src/album/empty"));
    // Unusual modes, so that a copy made with default permissions would be told apart from one
    // that carries them over.
    fs::permissions(Path("src/photo.raw"), fs::perms(0640));
    fs::permissions(Path("src/album/run.sh"), fs::perms(0750));
    fs::permissions(Path("src/album/nested"), fs::perms(0700));
    // An older, longer file at a destination must be replaced, not partly overwritten.
    WriteFile(Path("out/existing.txt"), std::string(4096, 'x'));

    const CopyPairs pairs = {
        {ToIo(Path("src/photo.raw")), ToIo(Path("out/new/deeper/photo.raw"))},
        {ToIo(Path("src/album")), ToIo(Path("out/album"))},
        {ToIo(Path("src/album/a.txt")), ToIo(Path("out/existing.txt"))},
    };
    const SP<RecordingProgress> progress(new RecordingProgress());
    // With true as the last argument the copy is over when the call returns, so the events can be
    // read without waiting.
    CopyFiles(pairs, progress, true);

    long long maximum = 0;
    long long last = 0;
    ExpectWellFormedRun(progress->Events(), NotifyFinished, &maximum, &last);
    // The fixed numbers are the 5 bytes of "first", the 10 of the script and 5 more because a.txt
    // is copied a second time by the third pair. That makes 3670044 bytes; folders, empty ones
    // too, add nothing.
    const auto total = static_cast<long long>(photo.size() + 5 + nested.size() + 10 + 5);
    EXPECT_EQ(maximum, total);
    EXPECT_EQ(last, total);

    EXPECT_EQ(ReadFile(Path("out/new/deeper/photo.raw")), photo);
    EXPECT_EQ(ReadFile(Path("out/album/a.txt")), "first");
    EXPECT_EQ(ReadFile(Path("out/album/nested/b.bin")), nested);
    EXPECT_EQ(ReadFile(Path("out/existing.txt")), "first");
    EXPECT_TRUE(fs::is_directory(Path("out/album/empty")));
    EXPECT_EQ(PermsOf(Path("out/new/deeper/photo.raw")), fs::perms(0640));
    EXPECT_EQ(PermsOf(Path("out/album/run.sh")), fs::perms(0750));
    EXPECT_EQ(PermsOf(Path("out/album/nested")), fs::perms(0700));
}

TEST_F(FileOperationsTest, CopiesLinksInsideFoldersAsLinks)
{
    WriteFile(Path("src/target.txt"), "target");
    // The target is relative to the link, and the check below expects this same text back, not a
    // resolved path.
    fs::create_symlink("target.txt", Path("src/link.txt"));

    const SP<RecordingProgress> progress(new RecordingProgress());
    CopyFiles({{ToIo(Path("src")), ToIo(Path("out"))}}, progress, true);

    long long maximum = 0;
    long long last = 0;
    ExpectWellFormedRun(progress->Events(), NotifyFinished, &maximum, &last);
    // The total is compared with the last position only, which leaves open how much a link counts
    // for.
    EXPECT_EQ(last, maximum);
    // is_symlink looks at the entry itself, so a copied target file under this name would fail.
    ASSERT_TRUE(fs::is_symlink(Path("out/link.txt")));
    EXPECT_EQ(fs::read_symlink(Path("out/link.txt")), "target.txt");
}

TEST_F(FileOperationsTest, CopiesWithoutController)
{
    const std::string bytes = MakeBytes(kMiB + 3, 3);
    WriteFile(Path("src.bin"), bytes);

    CopyFiles({{ToIo(Path("src.bin")), ToIo(Path("out/dst.bin"))}}, nullptr, true);

    EXPECT_EQ(ReadFile(Path("out/dst.bin")), bytes);
}

TEST_F(FileOperationsTest, StopRequestRemovesThePartlyWrittenFile)
{
    WriteFile(Path("small.txt"), "small");
    WriteFile(Path("big.bin"), MakeBytes(4 * kMiB, 4));

    // The first report comes from the small file, the second from the first chunk of the big one.
    const SP<RecordingProgress> progress(new RecordingProgress(2));
    // The order matters: the small file has to be complete before the second report brings the
    // stop in the middle of the big one.
    CopyFiles({{ToIo(Path("small.txt")), ToIo(Path("out/small.txt"))},
               {ToIo(Path("big.bin")), ToIo(Path("out/big.bin"))}},
              progress, true);

    long long maximum = 0;
    long long last = 0;
    ExpectWellFormedRun(progress->Events(), NotifyStopped, &maximum, &last);
    // The maximum covers both files, 4194309 bytes, so a stopped run must end below it.
    EXPECT_LT(last, maximum);
    EXPECT_FALSE(fs::exists(Path("out/big.bin")));
    // A stop removes the unfinished file but keeps those finished before it.
    EXPECT_EQ(ReadFile(Path("out/small.txt")), "small");
}

TEST_F(FileOperationsTest, FailuresEndWithFailedAndLeaveSourcesAlone)
{
    WriteFile(Path("src/file.txt"), "source text");
    WriteFile(Path("src/folder/inner.txt"), "inner");
    WriteFile(Path("blocker"), "a file where a folder is needed");

    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"missing source", "src/missing.txt", "out/missing.txt"},
        {"destination below a file", "src/file.txt", "blocker/file.txt"},
        {"destination is the source", "src/file.txt", "src/file.txt"},
        {"folder into itself", "src/folder", "src/folder/copy"},
        {"folder onto a file", "src/folder", "blocker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<RecordingProgress> progress(new RecordingProgress());
        // A good pair first: the failure of a later one still ends the whole run as failed.
        CopyFiles({{ToIo(Path("src/file.txt")), ToIo(Path("good/file.txt"))},
                   {ToIo(Path(c.from)), ToIo(Path(c.to))}},
                  progress, true);

        // Failed runs must keep the same order of calls, including the maximum before the end. How
        // far they got is not checked.
        ExpectWellFormedRun(progress->Events(), NotifyFailed);
        // Matters most when the destination is the source: opening it for writing first would
        // empty the file.
        EXPECT_EQ(ReadFile(Path("src/file.txt")), "source text");
        EXPECT_EQ(ReadFile(Path("src/folder/inner.txt")), "inner");
        // The target must not even be created, as it would lie within the tree being copied.
        EXPECT_FALSE(fs::exists(Path("src/folder/copy")));
    }
}

TEST_F(FileOperationsTest, AsynchronousCopyReportsItsEnd)
{
    const std::string bytes = MakeBytes(3 * kMiB + 11, 5);
    WriteFile(Path("src.bin"), bytes);

    const SP<RecordingProgress> progress(new RecordingProgress());
    CopyFiles({{ToIo(Path("src.bin")), ToIo(Path("out/dst.bin"))}}, progress, false);

    // The limit is only an upper bound, since the wait ends with the event. Going on without the
    // end would read a copy still in progress.
    ASSERT_TRUE(progress->WaitForEnd(std::chrono::seconds(120)));
    ExpectWellFormedRun(progress->Events(), NotifyFinished);
    // Holds only if the file is complete before the end is reported.
    EXPECT_EQ(ReadFile(Path("out/dst.bin")), bytes);
}

TEST_F(FileOperationsTest, AsynchronousFailureIsReportedNotThrown)
{
    const SP<RecordingProgress> progress(new RecordingProgress());
    // The call itself returns normally although the source is missing, so the end event is the one
    // sign of the failure.
    CopyFiles({{ToIo(Path("missing")), ToIo(Path("out/missing"))}}, progress, false);

    ASSERT_TRUE(progress->WaitForEnd(std::chrono::seconds(120)));
    ExpectWellFormedRun(progress->Events(), NotifyFailed);
}

TEST_F(FileOperationsTest, RemoveDirRemovesTreesWithoutFollowingLinks)
{
    WriteFile(Path("victim/a/b/c/deep.txt"), "deep");
    fs::create_directories(Path("victim/a/empty"));
    WriteFile(Path("outside/keep.txt"), "keep");
    WriteFile(Path("outsideFolder/inner.txt"), "inner");
    fs::create_symlink(Path("outside/keep.txt"), Path("victim/a/fileLink"));
    fs::create_directory_symlink(Path("outsideFolder"), Path("victim/a/folderLink"));

    EXPECT_TRUE(RemoveDir(ToIo(Path("victim"))));

    // symlink_status does not follow links, so a dangling link left under this name would still be
    // found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("victim"))));
    EXPECT_EQ(ReadFile(Path("outside/keep.txt")), "keep");
    EXPECT_EQ(ReadFile(Path("outsideFolder/inner.txt")), "inner");
    // A folder that is not there counts as removed.
    EXPECT_TRUE(RemoveDir(ToIo(Path("never-existed"))));
}

// The home folder is replaced by one inside the temporary folder, so a wrong answer cannot cost
// anything real.
TEST_F(FileOperationsTest, RemoveDirRefusesTheHomeFolderHoweverSpelled)
{
    const fs::path home = Path("home");
    WriteFile(home / "keep.txt", "keep");
    const ScopedEnv fakeHome("HOME", QByteArray::fromStdString(home.string()));
    // Must stop the test on a mismatch: otherwise the loop below would try to remove the real home
    // folder.
    ASSERT_EQ(QDir::homePath().toStdString(), home.string());

    // The same folder written in ways that a plain text comparison would miss. The folder "sub"
    // does not exist, and keep.txt is a file, so these spellings cannot simply be walked on disk.
    // The last two name the parent, whose removal would take the home folder with it.
    const std::string spellings[] = {
        "",
        home.string(),
        home.string() + "/",
        home.string() + "//",
        home.string() + "/.",
        home.string() + "/sub/..",
        home.string() + "/keep.txt/../",
        (home.parent_path() / "." / "home").string(),
        fs::relative(home).string(),
        // A folder that holds the home folder.
        home.parent_path().string(),
        home.parent_path().string() + "/../" + home.parent_path().filename().string(),
    };
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        EXPECT_FALSE(RemoveDir(ioPath(spelling)));
        // Read after each spelling and stopping at the first loss, so the trace names the spelling
        // that caused it.
        ASSERT_EQ(ReadFile(home / "keep.txt"), "keep");
    }
}

// Makes every later removal or rename of this process fail, so that a wrong answer from RemoveDir
// cannot delete anything. False when the kernel filter cannot be installed.
bool ForbidRemovals()
{
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    // The low bits of the action carry the error number, so a refused call fails with EPERM and
    // the process goes on.
    const unsigned deny = SECCOMP_RET_ERRNO | EPERM;
    // The architecture is tested first, because call numbers mean different calls on different
    // ones. On a match the jump skips one instruction, the kill; then the call number is loaded
    // for the comparisons added below.
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // The first three calls do not exist on every architecture, hence the checks. The variants
    // with "at" do, and the C library may use either form.
    const long forbidden[] = {
#ifdef __NR_unlink
        __NR_unlink,
#endif
#ifdef __NR_rmdir
        __NR_rmdir,
#endif
#ifdef __NR_rename
        __NR_rename,
#endif
        __NR_unlinkat, __NR_renameat, __NR_renameat2,
    };
    for (const long call : forbidden) {
        // Jump offsets count instructions: 0 on a match falls into the refusal added next, 1
        // otherwise steps over it to the next comparison.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, deny));
    }
    // Has to come last, as it is reached when no comparison matched. With all six calls the
    // program has 17 instructions.
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // The first call has to succeed before the second: without extra rights the kernel accepts a
    // filter only from a process that has given up gaining new privileges. A filter cannot be
    // taken off again, so this belongs in a child process.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

bool CanForbidRemovals()
{
    // Asks only whether the kernel knows this action; nothing is installed.
    unsigned action = SECCOMP_RET_ERRNO;
    return ::syscall(SYS_seccomp, SECCOMP_GET_ACTION_AVAIL, 0, &action) == 0;
}

// The root folder and the real home folder cannot be faked, so they are tried in a child process that
// the kernel forbids to remove anything.
TEST(RemoveDirSandboxedTest, RefusesTheRootAndTheRealHome)
{
    if (!CanForbidRemovals())
        GTEST_SKIP() << "system call filters are not available";
    // In this style gtest starts the test program anew for the child and does not go on from a
    // bare fork, so the lines above run there again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    const std::string home = QDir::homePath().toStdString();
    const std::vector<std::string> spellings = {
        "/", "//", "/.", "/./", "/..", "///.//", "/tmp/..", home, home + "/", home + "/sub/..", home + "/./",
    };
    // The child's exit code is the result: the number of spellings RemoveDir accepted, so 0
    // passes. There are 11 spellings, so the count cannot be mistaken for 100, which means that
    // the filter could not be installed. _exit leaves at once, without destructors or exit
    // handlers.
    EXPECT_EXIT(
        {
            if (!ForbidRemovals())
                ::_exit(100);
            int wrong = 0;
            for (const std::string& spelling : spellings)
                wrong += RemoveDir(ioPath(spelling)) ? 1 : 0;
            ::_exit(wrong);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(QDir(QDir::homePath()).exists());
}

TEST(TempFilesTest, NamesAreDistinctAndInsideThePrivateFolder)
{
    const ioPath folder = GetPrivateTempFolder();
    ASSERT_TRUE(fs::is_directory(fs::u8path(folder.utf8string())));
    // Full rights for the owner and none for anyone else.
    EXPECT_EQ(PermsOf(fs::u8path(folder.utf8string())), fs::perms::owner_all);
    EXPECT_EQ(fs::path(folder.utf8string()).parent_path(), fs::path(QDir::tempPath().toStdString()));

    // Names made on several threads at once share the folder and never repeat.
    constexpr int kThreads = 8;
    // 8 threads with 125 names each should give 1000 different names.
    constexpr int kPerThread = 125;
    std::vector<std::vector<ioPath>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread appends to its own inner list, and the outer one already has its full size,
        // so no lock is needed. The index is captured by value because the loop goes on changing
        // it.
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i)
                made[t].push_back(GenerateTempFileName());
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::set<std::string> names;
    for (const auto& list : made) {
        for (const ioPath& name : list) {
            EXPECT_EQ(name.parent_path(), folder);
            // Only a name is made: no file may exist under it yet.
            EXPECT_FALSE(name.exists());
            names.insert(name.utf8string());
        }
    }
    // The set drops duplicates, so one repeated name makes it smaller than 1000.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kThreads * kPerThread));
}

TEST_F(FileOperationsTest, MoveToTrashUsesTheUsersTrash)
{
    const fs::path data = Path("data");
    fs::create_directories(data);
    fs::create_directories(Path("home"));
    // Both the trash and the home folder point into the temporary folder: Qt takes the home trash
    // for files on the home folder's device, and nothing real is touched.
    const ScopedEnv dataHome("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    const ScopedEnv fakeHome("HOME", QByteArray::fromStdString(Path("home").string()));

    WriteFile(Path("work/photo.jpg"), "jpeg bytes");
    WriteFile(Path("work/album/inner.txt"), "inner");

    struct stat sourceInfo
    {
    };
    struct stat trashInfo
    {
    };
    ASSERT_EQ(::stat(Path("work").c_str(), &sourceInfo), 0);
    ASSERT_EQ(::stat(data.c_str(), &trashInfo), 0);
    // A move to the trash in the data folder is only expected within one device, so the test is
    // skipped when the two differ.
    if (sourceInfo.st_dev != trashInfo.st_dev)
        GTEST_SKIP() << "the trash is on another device";

    ASSERT_TRUE(MoveToTrash(ToIo(Path("work/photo.jpg"))));
    ASSERT_TRUE(MoveToTrash(ToIo(Path("work/album"))));

    EXPECT_FALSE(fs::exists(Path("work/photo.jpg")));
    EXPECT_FALSE(fs::exists(Path("work/album")));
    // The freedesktop layout: trashed items lie in Trash/files below the data folder, here under
    // their own names, as the trash starts out empty.
    EXPECT_EQ(ReadFile(data / "Trash/files/photo.jpg"), "jpeg bytes");
    EXPECT_EQ(ReadFile(data / "Trash/files/album/inner.txt"), "inner");

    // A missing file and an empty path are answered with false, not with an exception.
    EXPECT_FALSE(MoveToTrash(ToIo(Path("work/missing.jpg"))));
    EXPECT_FALSE(MoveToTrash(ioPath()));
}

}  // namespace
