#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/IRefCountable.h>

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace Core {

// A source of bytes: a file or a string.
class BASERUNTIME_EXPORT IDataInput : public virtual IRefCountable
{
public:
    // The file read from; empty for a source in memory.
    virtual ioPath GetPath() const = 0;
    // Reads up to size bytes and returns how many were read (0 at the end).
    virtual std::size_t Read(void* data, std::size_t size) = 0;
    // Moves the read position (whence: SEEK_SET, SEEK_CUR or SEEK_END); returns the new position,
    // or -1 when it cannot be moved there.
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
    // Total size in bytes.
    virtual std::int64_t GetSize() const = 0;

    ~IDataInput() override;
};

}  // namespace Core
}  // namespace Zelbor
