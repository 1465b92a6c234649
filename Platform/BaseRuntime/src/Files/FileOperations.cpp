/*
 * Copies files and folders with progress and stop requests, removes folders after checks against
 * the root and home folders, and moves items to the trash. CopyFiles gives its pairs to a CopyRun,
 * in the calling thread or on a thread kept by CopyWorkers. Inside a run, errors travel as
 * exceptions from Fail and a stop as CopyStopped; Run turns either into the closing notification.
 * Each run has its own buffer and byte count, while the list of worker threads is shared and
 * guarded by a mutex.
 */
#include <BaseRuntime/Files/FileOperations.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <glog/logging.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Zelbor {
namespace Core {
namespace {

// 1,048,576 bytes, the most read at once. CopyFile checks for a stop and reports progress once a
// chunk, so this also sets how often both happen.
constexpr std::size_t kChunkSize = 1 << 20;

fs::path ToFs(const ioPath& path)
{
    return fs::u8path(path.utf8string());
}

// The path made absolute, with symbolic links of its existing part resolved, free of "." and "..",
// without a trailing separator. Empty when even the absolute form cannot be made.
fs::path Normalized(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return {};
    fs::path result = fs::weakly_canonical(absolute, error);
    if (error)
        result = absolute;
    result = result.lexically_normal();
    // A path such as /a/b/ ends in an empty element that would not match /a/b in IsSameOrAncestor.
    // The root has no filename either, but also no relative part, so it stays as it is.
    if (!result.has_filename() && result.has_relative_path())
        result = result.parent_path();
    return result;
}

// True when folder is path itself or one of the folders that hold it; both normalized.
bool IsSameOrAncestor(const fs::path& folder, const fs::path& path)
{
    // Whole components are compared, not characters: /data/pic holds /data/pic/x but not
    // /data/pictures. An empty folder would match every path, so RemoveDir turns away an empty
    // target first.
    auto inPath = path.begin();
    for (const fs::path& part : folder) {
        if (inPath == path.end() || part != *inPath)
            return false;
        ++inPath;
    }
    return true;
}

// error is an errno value, 0 when there is no system error to add. The path goes into TagFilename,
// where Run finds it for the log.
[[noreturn]] void Fail(const std::string& description, const fs::path& path, int error = 0)
{
    std::string text = description;
    if (error != 0)
        text += ": " + std::generic_category().message(error);
    BOOST_THROW_EXCEPTION(AddStack(CoreException(text) << TagFilename(path.u8string())));
}

[[noreturn]] void Fail(const std::string& description, const fs::path& path, const std::error_code& error)
{
    BOOST_THROW_EXCEPTION(
        AddStack(CoreException(description + ": " + error.message()) << TagFilename(path.u8string())));
}

// Thrown inside a copy run when a stop has been requested.
struct CopyStopped
{
};

// An open file descriptor, closed when the object goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // A copy would close the same descriptor number twice, perhaps after it had been given to
    // another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_descriptor; }
    bool IsValid() const { return m_descriptor >= 0; }
    // Closes now; 0 on success (or when already closed), else the errno of close.
    int Close()
    {
        if (m_descriptor < 0)
            return 0;
        const int result = ::close(m_descriptor);
        // Cleared whatever close returned, so that the destructor does not close the number again.
        m_descriptor = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_descriptor;
};

// One copy run over all pairs, reporting through an optional controller.
class CopyRun
{
public:
    explicit CopyRun(SP<IProgressController> progress) : m_progress(std::move(progress)) {}

    // Never throws.
    void Run(const CopyPairs& pairs)
    {
        NotifyEvent outcome = NotifyFinished;
        try {
            if (m_progress)
                m_progress->Notify(NotifyStarted);
            // All sizes are added up before the first copy, because the maximum covers the whole
            // run: sources of 300 and 700 bytes give 1000.
            std::uintmax_t total = 0;
            for (const auto& pair : pairs)
                total += pair.first.file_size();
            if (m_progress)
                m_progress->SetMaximum(static_cast<long long>(total));
            for (const auto& pair : pairs)
                CopyItem(ToFs(pair.first), ToFs(pair.second));
        } catch (const CopyStopped&) {
            VLOG(30) << "Copying stopped on request after " << m_done << " bytes";
            outcome = NotifyStopped;
        } catch (const Zelbor::Exception& e) {
            const std::string* path = boost::get_error_info<TagFilename>(e);
            LOG(ERROR) << "Copying failed: " << e.what() << " (" << (path ? *path : std::string()) << ")";
            outcome = NotifyFailed;
        } catch (...) {
            LOG(ERROR) << "Copying failed: " << boost::current_exception_diagnostic_information(true);
            outcome = NotifyFailed;
        }
        // Notify may throw as well. It has its own try because an exception leaving Run on a
        // worker thread would end the process.
        try {
            if (m_progress)
                m_progress->Notify(outcome);
        } catch (...) {
            LOG(ERROR) << "The end of a copy could not be reported: "
                       << boost::current_exception_diagnostic_information(true);
        }
    }

private:
    void CopyItem(const fs::path& from, const fs::path& to)
    {
        std::error_code error;
        // status follows links, so a source that is itself a link is copied as what it leads to.
        // Links met inside a folder stay links, see CopyFolder.
        const fs::file_status status = fs::status(from, error);
        if (error || !fs::exists(status))
            Fail("The source does not exist", from, error ? error.value() : ENOENT);
        if (!fs::is_directory(status) && !fs::is_regular_file(status))
            Fail("The source is neither a file nor a folder", from);
        // Without this the copy could keep finding the folders it has just made and descend
        // without end. Copying /a to /a/b/c is refused, as is a destination that leads back into
        // the source through a link.
        if (fs::is_directory(status) && IsSameOrAncestor(Normalized(from), Normalized(to)))
            Fail("Cannot copy a folder into itself", to);

        const fs::path parent = to.parent_path();
        if (!parent.empty()) {
            fs::create_directories(parent, error);
            if (error)
                Fail("Cannot create the destination folder", parent, error);
        }
        if (fs::is_directory(status))
            CopyFolder(from, to);
        else
            CopyFile(from, to);
    }

    void CopyFolder(const fs::path& from, const fs::path& to)
    {
        CheckStop();
        std::error_code error;
        // An existing folder is no error here, so copying onto one merges with its contents. The
        // is_directory test turns away a path taken by something else.
        fs::create_directory(to, error);
        if (error || !fs::is_directory(to, error))
            Fail("Cannot create the folder", to, error ? error.value() : EEXIST);

        fs::directory_iterator entry(from, error);
        if (error)
            Fail("Cannot read the folder", from, error);
        for (; entry != fs::directory_iterator(); entry.increment(error)) {
            if (error)
                Fail("Cannot read the folder", from, error);
            const fs::path source = entry->path();
            const fs::path destination = to / source.filename();
            // symlink_status does not follow the entry, so a link that leads back to a parent
            // folder cannot cause endless recursion.
            const fs::file_status status = entry->symlink_status(error);
            if (error)
                Fail("Cannot read", source, error);
            if (fs::is_symlink(status))
                CopyLink(source, destination);
            else if (fs::is_directory(status))
                CopyFolder(source, destination);
            else if (fs::is_regular_file(status))
                CopyFile(source, destination);
            else
                LOG(WARNING) << "Skipping " << source.u8string() << ": neither a file, a folder nor a link";
        }
        // A failed increment moves the iterator to the end, which leaves the loop. Without this
        // check a folder read only in part would pass as fully copied.
        if (error)
            Fail("Cannot read the folder", from, error);
        // Set last, since a source folder without write permission would otherwise keep its own
        // entries from being created in the copy.
        CopyPermissions(from, to);
    }

    void CopyLink(const fs::path& from, const fs::path& to)
    {
        CheckStop();
        std::error_code error;
        const fs::file_status existing = fs::symlink_status(to, error);
        // copy_symlink does not replace what is already there, so a file or link in the way is
        // removed first. A folder is left alone and makes the copy fail.
        if (fs::exists(existing) && !fs::is_directory(existing) && !fs::remove(to, error))
            Fail("Cannot replace", to, error);
        fs::copy_symlink(from, to, error);
        if (error)
            Fail("Cannot copy the link", from, error);
        // The total counts the file a link leads to, so it is accounted for here.
        const fs::file_status target = fs::status(from, error);
        // A link that leads nowhere or to a folder adds nothing to the progress and is no failure.
        if (!error && fs::is_regular_file(target)) {
            const std::uintmax_t size = fs::file_size(from, error);
            if (!error)
                Advance(static_cast<long long>(size));
        }
    }

    void CopyFile(const fs::path& from, const fs::path& to)
    {
        CheckStop();
        std::error_code error;
        // Must come before the destination is opened, since O_TRUNC would empty the source if both
        // were one file. equivalent compares the files themselves, so it also notices hard links.
        if (fs::exists(to, error) && fs::equivalent(from, to, error))
            Fail("The source and the destination are the same file", to);

        FileDescriptor input(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
        if (!input.IsValid())
            Fail("Cannot open", from, errno);
        // Mode 0600 keeps a newly created file closed to other users while it fills;
        // CopyPermissions sets the final bits afterwards.
        FileDescriptor output(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (!output.IsValid())
            Fail("Cannot create", to, errno);

        try {
            for (;;) {
                CheckStop();
                const ssize_t got = ReadChunk(input.Get(), from);
                if (got == 0)
                    break;
                WriteChunk(output.Get(), got, to);
                Advance(got);
            }
            // close can report a write error that no write call returned, so the copy counts as
            // done only after it succeeds.
            if (const int closeError = output.Close())
                Fail("Cannot write", to, closeError);
            CopyPermissions(from, to);
        } catch (...) {
            // A stop comes through here too, so no partly written file is kept on purpose. Files
            // completed earlier in the run stay.
            output.Close();
            std::error_code ignored;
            fs::remove(to, ignored);
            throw;
        }
    }

    // Returns 0 only at the end of the file and retries a read interrupted by a signal. WriteChunk
    // takes the bytes from the same m_buffer, so each chunk must be written before the next read.
    ssize_t ReadChunk(int descriptor, const fs::path& from)
    {
        m_buffer.resize(kChunkSize);
        for (;;) {
            const ssize_t got = ::read(descriptor, m_buffer.data(), m_buffer.size());
            if (got >= 0)
                return got;
            if (errno != EINTR)
                Fail("Cannot read", from, errno);
        }
    }

    void WriteChunk(int descriptor, ssize_t size, const fs::path& to)
    {
        const char* data = m_buffer.data();
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, static_cast<std::size_t>(size));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                Fail("Cannot write", to, errno);
            }
            // write may take fewer bytes than asked: if 600 of 1000 are written, data moves on by
            // 600 and another round sends the remaining 400.
            data += written;
            size -= written;
        }
    }

    static void CopyPermissions(const fs::path& from, const fs::path& to)
    {
        std::error_code error;
        const fs::file_status status = fs::status(from, error);
        if (!error)
            fs::permissions(to, status.permissions() & fs::perms::mask, error);
        if (error)
            Fail("Cannot set the permissions of", to, error);
    }

    // Throwing leaves all nested CopyFolder calls at once. The check runs at each file, link and
    // folder and before each chunk.
    void CheckStop() const
    {
        if (m_progress && m_progress->CheckForStop())
            throw CopyStopped();
    }

    void Advance(long long bytes)
    {
        // m_done runs on over all pairs, to match the maximum set in Run.
        m_done += bytes;
        if (m_progress)
            m_progress->SetProgress(m_done);
    }

    SP<IProgressController> m_progress;
    long long m_done = 0;
    std::vector<char> m_buffer;
};

// Threads of asynchronous copies. Finished ones are joined whenever a new one starts, the rest when the
// library unloads; none is ever detached.
class CopyWorkers
{
public:
    static CopyWorkers& Instance()
    {
        static CopyWorkers workers;
        return workers;
    }

    CopyWorkers(const CopyWorkers&) = delete;
    CopyWorkers& operator=(const CopyWorkers&) = delete;

    ~CopyWorkers()
    {
        // Waits for running copies to end without asking them to stop. The list is emptied under
        // the lock, but the joins happen outside it.
        std::list<Worker> running;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            running.swap(m_workers);
        }
        for (Worker& worker : running)
            worker.thread.join();
    }

    // The job must not throw.
    void Start(std::function<void()> job)
    {
        // Finished threads are collected under the lock and joined after its release, so the joins
        // do not hold up other callers.
        std::list<Worker> finished;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_workers.begin(); it != m_workers.end();) {
                // it++ steps on before splice moves the node; otherwise the loop would continue
                // inside finished.
                if (it->done->load(std::memory_order_acquire))
                    finished.splice(finished.end(), m_workers, it++);
                else
                    ++it;
            }
            auto done = std::make_shared<std::atomic<bool>>(false);
            std::thread thread([job = std::move(job), done] {
                job();
                // Set as the last act of the thread, so joining a worker marked done hardly waits.
                // The release pairs with the acquire load in the scan above.
                done->store(true, std::memory_order_release);
            });
            m_workers.push_back(Worker{std::move(thread), std::move(done)});
        }
        for (Worker& worker : finished)
            worker.thread.join();
    }

private:
    CopyWorkers() = default;

    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    std::mutex m_mutex;
    std::list<Worker> m_workers;
};

// The user's home folder as Qt and the environment give it, normalized; empty ones left out.
std::vector<fs::path> HomeFolders()
{
    std::vector<fs::path> homes;
    const QString qtHome = QDir::homePath();
    if (!qtHome.isEmpty())
        homes.push_back(Normalized(fs::u8path(qtHome.toStdString())));
    if (const char* home = std::getenv("HOME"); home && *home)
        homes.push_back(Normalized(fs::path(home)));
    return homes;
}

}  // namespace

void CopyFiles(const CopyPairs& pairs, const SP<IProgressController>& progress, bool synchronous)
{
    if (synchronous) {
        CopyRun(progress).Run(pairs);
        return;
    }
    // Pairs and progress are captured by value, since the thread may still run after the caller's
    // own objects are gone.
    CopyWorkers::Instance().Start([pairs, progress] { CopyRun(progress).Run(pairs); });
}

bool RemoveDir(const ioPath& path)
{
    if (path.empty()) {
        LOG(WARNING) << "Refusing to remove an empty path";
        return false;
    }
    const fs::path target = ToFs(path);
    // The checks use the resolved path, the removal the path as given. For a link, remove_all
    // deletes the link and not its target, yet a link to the home folder is still refused.
    const fs::path normal = Normalized(target);
    if (normal.empty()) {
        LOG(ERROR) << "Cannot remove " << path.utf8string() << ": the path cannot be made absolute";
        return false;
    }
    if (normal == normal.root_path()) {
        LOG(WARNING) << "Refusing to remove the root folder: " << path.utf8string();
        return false;
    }
    for (const fs::path& home : HomeFolders()) {
        // With the home at /home/user, both /home/user and /home are refused, while /home/user/tmp
        // passes. A home that could not be normalized is empty and is skipped.
        if (!home.empty() && IsSameOrAncestor(normal, home)) {
            LOG(WARNING) << "Refusing to remove the home folder or one holding it: " << path.utf8string();
            return false;
        }
    }

    std::error_code error;
    fs::remove_all(target, error);
    if (error) {
        LOG(ERROR) << "Cannot remove " << path.utf8string() << ": " << error.message();
        return false;
    }
    // A path that never existed counts as removed, since remove_all reports no error for it.
    // symlink_status also notices a leftover link whose target is missing.
    const bool gone = !fs::exists(fs::symlink_status(target, error));
    if (!gone)
        LOG(ERROR) << "Cannot remove " << path.utf8string() << ": it is still there";
    return gone;
}

bool MoveToTrash(const ioPath& path)
{
    if (!path.empty() && QFile::moveToTrash(path.innerTo<QString>()))
        return true;
    LOG(WARNING) << "Cannot move '" << path.utf8string() << "' to the trash";
    return false;
}

}  // namespace Core
}  // namespace Zelbor
