/*
 * Writes a buffer to a temporary file beside the target and renames it into place. Write runs the
 * steps in a fixed order: resolve the target, create, fill and flush the temporary file, let the
 * caller finish it, set its permissions, rename, flush the folder. Until the rename, an error goes
 * through Fail, which throws, and the TemporaryFile guard then unlinks the leftover. The failure
 * limit and the write hook are process-wide, the first an atomic and the second guarded by a
 * mutex.
 */
#include "Document/AtomicFileWriter.h"

#include <EditCore/Exceptions/IOExceptionTirvane.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

std::atomic<std::int64_t> g_failureAfterBytes{-1};
std::mutex g_writeHookMutex;
AtomicFileWriter::WriteHook g_writeHook;

// Takes the errno value as an argument, because building the message may change errno itself.
[[noreturn]] void Fail(const std::string& target, const std::string& what, int error)
{
    DovizIdedError code = CannotSaveFile;
    if (error == EACCES || error == EPERM || error == EROFS)
        code = PermissionDenied;
    else if (error == ENOSPC || error == EDQUOT)
        code = LowDiskSpace;
    BOOST_THROW_EXCEPTION(
        AddStack(IOExceptionTirvane("Cannot " + what + " " + target + ": " + std::strerror(error)))
        << TagFilename(target) << TagDovizIdedErrorCode(code) << TagLevelID(MessageLevelError));
}

// The process's file-creation mask; 022 when the system does not tell it.
mode_t CurrentUmask()
{
    // umask() reports the mask only by setting a new one for the whole process, which other
    // threads creating files would feel; reading the status changes nothing.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0) {
            try {
                // The digits are octal and stoul skips the blank before them: "Umask:", a tab and
                // "0022" give 022.
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            } catch (const std::exception&) {
                break;
            }
        }
    }
    return 022;
}

// Writes everything or fails with errno set; the test seam cuts the file short with ENOSPC.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        std::size_t chunk = std::min<std::size_t>(size - written, 1 << 20);
        const std::int64_t limit = g_failureAfterBytes.load();
        if (limit >= 0) {
            // With a limit of 10 and 25 bytes to write, the first pass may write up to 10; once 10
            // are written, allowed is 0 and the call fails. A file of exactly 10 bytes leaves the
            // loop first and succeeds. The comparison keeps the unsigned subtraction from
            // wrapping.
            const std::uint64_t allowed =
                static_cast<std::uint64_t>(limit) > written ? static_cast<std::uint64_t>(limit) - written : 0;
            if (allowed == 0) {
                errno = ENOSPC;
                return false;
            }
            chunk = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, allowed));
        }
        const ssize_t result = ::write(fd, data + written, chunk);
        if (result < 0) {
            // A signal arrived before anything was written, so the same chunk is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Flushes a file or folder to the disk.
int SyncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // EINVAL means that this kind of file cannot be synced, which is not counted as a failure.
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    return error;
}

// Removes the temporary file when the write does not get to the rename.
class TemporaryFile
{
public:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!m_path.empty() && ::unlink(m_path.c_str()) != 0 && errno != ENOENT)
            LOG(WARNING) << "Cannot remove " << m_path << ": " << std::strerror(errno);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return m_path; }
    // An empty path tells the destructor that there is nothing to remove.
    void Release() { m_path.clear(); }

private:
    std::string m_path;
};

}  // namespace

void AtomicFileWriter::Write(const ioPath& target, const void* data, std::size_t size, const Finish& finish)
{
    // The hook is copied so that it runs without the mutex; one that blocks does not hold up
    // SetWriteHook or other writers.
    AtomicFileWriter::WriteHook hook;
    {
        std::lock_guard<std::mutex> lock(g_writeHookMutex);
        hook = g_writeHook;
    }
    if (hook)
        hook(target);
    const std::string name = target.utf8string();
    QFileInfo info(QString::fromStdString(name));
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    const std::string resolved = info.absoluteFilePath().toStdString();
    const std::string folder = info.absolutePath().toStdString();

    std::string pattern = folder + "/.glimmora-save-XXXXXX";
    // The file has to be in the target's folder because rename cannot cross file systems. mkostemp
    // replaces the X characters in pattern, so the real name is known only after it.
    const int fd = ::mkostemp(&pattern[0], O_CLOEXEC);
    if (fd < 0)
        Fail(name, "create a file in the folder of", errno);
    TemporaryFile temporary(pattern);
    const bool written = WriteAll(fd, static_cast<const std::uint8_t*>(data), size);
    int error = written ? 0 : errno;
    if (written && ::fsync(fd) != 0)
        error = errno;
    // Closing can report a write error too, but an earlier error is kept, as it is nearer the
    // cause.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        Fail(name, "write", error);

    if (finish) {
        finish(ioPath(temporary.Path()));
        // The file may have been replaced by a new one of the same name.
        if (const int syncError = SyncPath(temporary.Path(), O_RDONLY))
            Fail(name, "write", syncError);
    }

    struct stat existing;
    // A target with mode 0640 keeps 0640; a new one under umask 022 gets 0666 & ~022 = 0644.
    // Without this the file would keep the owner-only mode mkostemp gives. It comes after finish,
    // which may have put another file in place.
    const mode_t mode =
        ::stat(resolved.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::chmod(temporary.Path().c_str(), mode) != 0)
        Fail(name, "write", errno);
    if (::rename(temporary.Path().c_str(), resolved.c_str()) != 0)
        Fail(name, "replace", errno);
    // The temporary name no longer exists after the rename, so the guard must not try to unlink
    // it.
    temporary.Release();
    // The target is already replaced here, so throwing would report a failed save for a file that
    // has its new content.
    if (const int syncError = SyncPath(folder, O_RDONLY | O_DIRECTORY))
        LOG(WARNING) << "Cannot flush the folder " << folder << ": " << std::strerror(syncError);
}

void AtomicFileWriter::SetFailureAfterBytes(std::int64_t bytes)
{
    g_failureAfterBytes = bytes;
}

void AtomicFileWriter::SetWriteHook(WriteHook hook)
{
    std::lock_guard<std::mutex> lock(g_writeHookMutex);
    g_writeHook = std::move(hook);
}

}  // namespace DovizIded
}  // namespace Zelbor
