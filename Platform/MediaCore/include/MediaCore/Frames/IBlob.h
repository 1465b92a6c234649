#pragma once

#include <MediaCore/Frames/IData.h>
#include <MediaCore/MediaCoreExport.h>

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// Encoded data held in memory, such as a picture file's bytes or a preview embedded in its metadata.
class MEDIACORE_EXPORT IBlob : public virtual IData
{
public:
    // The first byte; may be null when the size is 0.
    virtual const std::uint8_t* GetData() const = 0;
    virtual std::size_t GetSize() const = 0;

    ~IBlob() override;
};

}  // namespace Proc
}  // namespace Zelbor
