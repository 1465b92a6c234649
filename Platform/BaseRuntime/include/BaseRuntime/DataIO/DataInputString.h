#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/DataIO/IDataInput.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>

namespace Zelbor {
namespace Core {

// Reads bytes from a string it holds. The position stays within [0, GetSize()].
class BASERUNTIME_EXPORT DataInputString : public virtual IDataInput
{
public:
    explicit DataInputString(std::string data);
    ~DataInputString() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    ioPath GetPath() const override { return ioPath(); }
    std::size_t Read(void* data, std::size_t size) override;
    std::int64_t Seek(std::int64_t offset, int whence) override;
    std::int64_t GetSize() const override;

private:
    RefCountImpl m_refCount;
    std::string m_data;
    std::size_t m_position = 0;
};

}  // namespace Core
}  // namespace Zelbor
