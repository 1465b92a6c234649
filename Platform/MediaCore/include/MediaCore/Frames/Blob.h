/*
 * Keeps a byte array in one vector, set at construction and exposed read-only, under a reference
 * count held in the object.
 */
#pragma once

#include <MediaCore/Frames/IBlob.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// A blob that owns its bytes.
class MEDIACORE_EXPORT Blob : public virtual IBlob
{
public:
    // Taken by value, so a caller can move a large vector in.
    explicit Blob(std::vector<std::uint8_t> data);
    Blob(const void* data, std::size_t size);
    explicit Blob(const QByteArray& data);
    ~Blob() override;

    // Valid only while the blob lives: hold a reference during use.
    const std::uint8_t* GetData() const override;
    std::size_t GetSize() const override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    std::vector<std::uint8_t> m_data;
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
