/*
 * Gives the decoders one way to read encoded bytes, from an open file or from a blob in memory.
 * The size is taken once at opening, and m_position is the only position that counts: Read
 * advances it, Seek sets it, and ReadAt moves it for a while and puts it back. Because even ReadAt
 * changes it, one source must not be used by two threads at once.
 */
#include "VideoIO/PictureSource.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

std::unique_ptr<PictureSource> PictureSource::FromFile(const ioPath& path)
{
    std::unique_ptr<PictureSource> source(new PictureSource);
    source->m_name = path.utf8string();
    source->m_file = std::fopen(source->m_name.c_str(), "rb");
    struct stat status
    {
    };
    // fopen can succeed on a directory, hence the test for a regular file. On a throw the source's
    // destructor closes whatever was opened.
    if (!source->m_file || fstat(fileno(source->m_file), &status) != 0 || !S_ISREG(status.st_mode)) {
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::EffectException("Cannot open the picture file") << TagFilename(source->m_name)));
    }
    source->m_size = static_cast<std::int64_t>(status.st_size);
    return source;
}

std::unique_ptr<PictureSource> PictureSource::FromBlob(const SP<Proc::IBlob>& blob)
{
    std::unique_ptr<PictureSource> source(new PictureSource);
    source->m_blob = blob;
    // A null or empty blob gets size 0, so Read returns before it touches the data.
    source->m_size = blob && blob->GetData() ? static_cast<std::int64_t>(blob->GetSize()) : 0;
    return source;
}

PictureSource::~PictureSource()
{
    if (m_file)
        std::fclose(m_file);
}

int PictureSource::Read(std::uint8_t* buffer, int size)
{
    if (size <= 0 || m_position >= m_size)
        return 0;
    const std::int64_t wanted = std::min<std::int64_t>(size, m_size - m_position);
    std::size_t got = 0;
    if (m_file) {
        // Seeks before each read, because Seek and ReadAt change m_position without moving the
        // file.
        if (fseeko(m_file, static_cast<off_t>(m_position), SEEK_SET) != 0)
            return -1;
        got = std::fread(buffer, 1, static_cast<std::size_t>(wanted), m_file);
        // Only a read that got nothing reports the error; bytes already read are returned first.
        if (got == 0 && std::ferror(m_file))
            return -1;
    } else {
        std::memcpy(buffer, m_blob->GetData() + m_position, static_cast<std::size_t>(wanted));
        got = static_cast<std::size_t>(wanted);
    }
    m_position += static_cast<std::int64_t>(got);
    return static_cast<int>(got);
}

std::int64_t PictureSource::Seek(std::int64_t offset, int whence)
{
    std::int64_t base = 0;
    switch (whence) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = m_position;
            break;
        case SEEK_END:
            base = m_size;
            break;
        default:
            return -1;
    }
    // Compares distances so that base + offset is not computed out of range. With size 100 and
    // position 90, moving by 10 reaches the end and is allowed, while 11 gives -1.
    if ((offset < 0 && base < -offset) || (offset > 0 && offset > m_size - base))
        return -1;
    m_position = base + offset;
    return m_position;
}

std::size_t PictureSource::ReadAt(std::int64_t offset, std::uint8_t* buffer, std::size_t size)
{
    const std::int64_t saved = m_position;
    std::size_t total = 0;
    if (offset >= 0 && offset <= m_size) {
        m_position = offset;
        while (total < size) {
            // Read takes an int, so large requests go in pieces of at most 1 MiB.
            const int chunk = static_cast<int>(std::min<std::size_t>(size - total, 1 << 20));
            const int got = Read(buffer + total, chunk);
            if (got <= 0)
                break;
            total += static_cast<std::size_t>(got);
        }
    }
    // Restored after a short or failed read as well, so a caller reading in sequence notices
    // nothing.
    m_position = saved;
    return total;
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
