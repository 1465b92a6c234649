#pragma once

#include <BaseRuntime/Exceptions/CoreException.h>

#include <cstddef>

namespace Zelbor {
namespace Core {

// A block of memory could not be had.
class BASERUNTIME_EXPORT MemoryException : public virtual CoreException
{
public:
    // The size in bytes of the block that was asked for.
    using TagBlockSize = boost::error_info<struct TagBlockSizeTag, std::size_t>;

    MemoryException(const std::string& description, std::size_t blockSize);
    ~MemoryException() override;
};

}  // namespace Core
}  // namespace Zelbor
