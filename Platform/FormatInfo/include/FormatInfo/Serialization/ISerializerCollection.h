#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>

namespace Zelbor {
namespace RudidUtil {

class ISerializer;

// An ordered list of element nodes inside a serializer tree.
class FORMATINFO_EXPORT ISerializerCollection : public virtual IRefCountable
{
public:
    ~ISerializerCollection() override;

    virtual std::size_t Count() const = 0;
    // The element at index (below Count()); Core::PropertyException otherwise.
    virtual SP<const ISerializer> At(std::size_t index) const = 0;
    // Appends an empty element node and returns it for writing.
    virtual SP<ISerializer> AddElement() = 0;
};

}  // namespace RudidUtil
}  // namespace Zelbor

// Whoever reads a collection reads its element nodes too, and the other way round.
#include <FormatInfo/Serialization/ISerializer.h>
