#pragma once

#include <MediaCore/Frames/IBlob.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

// The encoded bytes of one picture: a file read a little at a time, or a blob held in memory (kept alive,
// never copied). Reads and seeks follow the stdio rules the FFmpeg IO callbacks expect.
class PictureSource
{
public:
    // Throws EffectException (with the file name) when the file cannot be opened.
    static std::unique_ptr<PictureSource> FromFile(const ioPath& path);
    static std::unique_ptr<PictureSource> FromBlob(const SP<Proc::IBlob>& blob);

    ~PictureSource();
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // Up to size bytes into buffer; the count read, 0 at the end, -1 on a read error.
    int Read(std::uint8_t* buffer, int size);
    // whence SEEK_SET, SEEK_CUR or SEEK_END; the new position, or -1 when it cannot be reached.
    std::int64_t Seek(std::int64_t offset, int whence);
    std::int64_t GetSize() const { return m_size; }

    // Up to size bytes from offset, whatever the position; the position stays. The count read.
    std::size_t ReadAt(std::int64_t offset, std::uint8_t* buffer, std::size_t size);

    // The file's path, empty for a blob (for messages).
    const std::string& GetName() const { return m_name; }

private:
    PictureSource() = default;

    std::string m_name;
    std::FILE* m_file = nullptr;
    SP<Proc::IBlob> m_blob;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
};

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
