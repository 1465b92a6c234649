#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/DataIO/IDataOutput.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>

namespace Zelbor {
namespace Core {

// Collects written bytes in memory. A write at the position overwrites and extends the bytes; after a
// seek past the end, the next write fills the gap with zero bytes.
class BASERUNTIME_EXPORT DataOutputString : public virtual IDataOutput
{
public:
    DataOutputString() = default;
    ~DataOutputString() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // The bytes written so far.
    const std::string& GetString() const { return m_data; }

    ioPath GetPath() const override { return ioPath(); }
    std::size_t Write(const void* data, std::size_t size) override;
    std::int64_t Seek(std::int64_t offset, int whence) override;

private:
    RefCountImpl m_refCount;
    std::string m_data;
    std::size_t m_position = 0;
};

}  // namespace Core
}  // namespace Zelbor
