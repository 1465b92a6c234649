/*
 * Writes a file through a C stdio stream that the object owns from its creation to its
 * destruction. Writes and seeks share the position of that stream, and the buffered bytes are
 * flushed at the latest when the destructor closes it.
 */
#include <BaseRuntime/DataIO/DataOutputFile.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <glog/logging.h>

#include <sys/types.h>
#include <cerrno>
#include <system_error>

namespace Zelbor {
namespace Core {

SP<IDataOutput> DataOutputFile::Create(const ioPath& path)
{
    // This mode empties an existing file at once, before the first write.
    std::FILE* file = std::fopen(path.utf8string().c_str(), "wb");
    if (!file) {
        const std::string reason = std::generic_category().message(errno);
        BOOST_THROW_EXCEPTION(AddStack(CoreException()
                                       << TagDescription("Cannot open file for writing: " + reason)
                                       << TagFilename(path.utf8string())));
    }
    VLOG(30) << "Opened '" << path.utf8string() << "' for writing";
    return SP<IDataOutput>(new DataOutputFile(path, file));
}

DataOutputFile::DataOutputFile(ioPath path, std::FILE* file) : m_path(std::move(path)), m_file(file) {}

DataOutputFile::~DataOutputFile()
{
    // Closing flushes what is still buffered, so a full disk may show only here. A destructor
    // should not throw, so the failure is logged.
    if (std::fclose(m_file) != 0)
        LOG(WARNING) << "Closing '" << m_path.utf8string()
                     << "' failed: " << std::generic_category().message(errno);
}

std::size_t DataOutputFile::Write(const void* data, std::size_t size)
{
    if (size == 0)
        return 0;
    return std::fwrite(data, 1, size, m_file);
}

std::int64_t DataOutputFile::Seek(std::int64_t offset, int whence)
{
    // The system resolves the offset, so a position past the end is accepted; writing there leaves
    // a gap that reads as zeros.
    if (fseeko(m_file, static_cast<off_t>(offset), whence) != 0)
        return -1;
    return static_cast<std::int64_t>(ftello(m_file));
}

}  // namespace Core
}  // namespace Zelbor
