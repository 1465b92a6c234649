#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/IRefCountable.h>

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace Core {

// A sink of bytes: a file or a string.
class BASERUNTIME_EXPORT IDataOutput : public virtual IRefCountable
{
public:
    // The file written to; empty for a sink in memory.
    virtual ioPath GetPath() const = 0;
    // Writes size bytes and returns how many were written.
    virtual std::size_t Write(const void* data, std::size_t size) = 0;
    // Moves the write position (whence: SEEK_SET, SEEK_CUR or SEEK_END); returns the new position,
    // or -1 when it cannot be moved there.
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;

    ~IDataOutput() override;
};

}  // namespace Core
}  // namespace Zelbor
