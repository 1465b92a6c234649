/*
 * Attaches the block size as its own error info beside the description, so handlers can read it as
 * a number.
 */
#include <BaseRuntime/Exceptions/MemoryException.h>

namespace Zelbor {
namespace Core {

MemoryException::MemoryException(const std::string& description, std::size_t blockSize)
{
    *this << TagDescription(description) << TagBlockSize(blockSize);
}

MemoryException::~MemoryException() = default;

}  // namespace Core
}  // namespace Zelbor
