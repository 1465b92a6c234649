#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/DataIO/IDataInput.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdio>

namespace Zelbor {
namespace Core {

// Reads bytes from a regular file, closed when the object goes. The position stays within
// [0, GetSize()].
class BASERUNTIME_EXPORT DataInputFile : public virtual IDataInput
{
public:
    // CoreException (with TagFilename) when the file is missing, not a regular file or unreadable.
    static SP<IDataInput> Create(const ioPath& path);

    DataInputFile(const DataInputFile&) = delete;
    DataInputFile& operator=(const DataInputFile&) = delete;
    ~DataInputFile() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    ioPath GetPath() const override { return m_path; }
    std::size_t Read(void* data, std::size_t size) override;
    std::int64_t Seek(std::int64_t offset, int whence) override;
    std::int64_t GetSize() const override;

private:
    DataInputFile(ioPath path, std::FILE* file);

    RefCountImpl m_refCount;
    ioPath m_path;
    std::FILE* m_file;
};

}  // namespace Core
}  // namespace Zelbor
