#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/DataIO/IDataOutput.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdio>

namespace Zelbor {
namespace Core {

// Writes bytes to a file, which is created or emptied when opened and closed when the object goes.
// The position may be moved past the end; the gap reads back as zero bytes.
class BASERUNTIME_EXPORT DataOutputFile : public virtual IDataOutput
{
public:
    // CoreException (with TagFilename) when the file cannot be opened for writing.
    static SP<IDataOutput> Create(const ioPath& path);

    DataOutputFile(const DataOutputFile&) = delete;
    DataOutputFile& operator=(const DataOutputFile&) = delete;
    ~DataOutputFile() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    ioPath GetPath() const override { return m_path; }
    std::size_t Write(const void* data, std::size_t size) override;
    std::int64_t Seek(std::int64_t offset, int whence) override;

private:
    DataOutputFile(ioPath path, std::FILE* file);

    RefCountImpl m_refCount;
    ioPath m_path;
    std::FILE* m_file;
};

}  // namespace Core
}  // namespace Zelbor
