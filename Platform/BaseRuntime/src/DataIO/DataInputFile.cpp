/*
 * Reads a regular file through a C stdio stream. The factory opens and checks the file before an
 * object exists, so the other methods can count on an open handle, which the destructor closes.
 * Reads and seeks share the position of that stream, and the size is asked of the system again on
 * each call.
 */
#include <BaseRuntime/DataIO/DataInputFile.h>

#include "DataIO/SeekTarget.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <glog/logging.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <cerrno>
#include <system_error>

namespace Zelbor {
namespace Core {
namespace {

[[noreturn]] void ThrowCannotOpen(const ioPath& path, const std::string& reason)
{
    BOOST_THROW_EXCEPTION(AddStack(CoreException()
                                   << TagDescription("Cannot open file for reading: " + reason)
                                   << TagFilename(path.utf8string())));
}

}  // namespace

SP<IDataInput> DataInputFile::Create(const ioPath& path)
{
    std::FILE* file = std::fopen(path.utf8string().c_str(), "rb");
    if (!file)
        ThrowCannotOpen(path, std::generic_category().message(errno));
    struct stat status
    {
    };
    // On Linux fopen also opens a folder for reading, so success alone is not enough. Checking the
    // open handle instead of the path ensures that the file examined is the one later read. No
    // object owns the handle yet, hence the explicit close.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(file);
        ThrowCannotOpen(path, "not a regular file");
    }
    VLOG(30) << "Opened '" << path.utf8string() << "' for reading";
    return SP<IDataInput>(new DataInputFile(path, file));
}

DataInputFile::DataInputFile(ioPath path, std::FILE* file) : m_path(std::move(path)), m_file(file) {}

DataInputFile::~DataInputFile()
{
    std::fclose(m_file);
}

std::size_t DataInputFile::Read(void* data, std::size_t size)
{
    if (size == 0)
        return 0;
    return std::fread(data, 1, size, m_file);
}

std::int64_t DataInputFile::Seek(std::int64_t offset, int whence)
{
    const std::int64_t size = GetSize();
    const std::int64_t target =
        SeekTarget(offset, whence, static_cast<std::int64_t>(ftello(m_file)), size, size);
    // A negative target is refused before the stream is touched, so the position stays where it
    // was.
    if (target < 0 || fseeko(m_file, static_cast<off_t>(target), SEEK_SET) != 0)
        return -1;
    return target;
}

std::int64_t DataInputFile::GetSize() const
{
    struct stat status
    {
    };
    if (fstat(fileno(m_file), &status) != 0)
        return -1;
    return static_cast<std::int64_t>(status.st_size);
}

}  // namespace Core
}  // namespace Zelbor
