/*
 * Serves reads from bytes held in memory, with one position that reads advance and seeks move.
 */
#include <BaseRuntime/DataIO/DataInputString.h>

#include "DataIO/SeekTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Zelbor {
namespace Core {

DataInputString::DataInputString(std::string data) : m_data(std::move(data)) {}

DataInputString::~DataInputString() = default;

std::size_t DataInputString::Read(void* data, std::size_t size)
{
    // With 10 bytes held and the position at 7, a request for 8 gives 3. The subtraction is
    // unsigned, so the position must not exceed the length.
    const std::size_t count = std::min(size, m_data.size() - m_position);
    if (count == 0)
        return 0;
    std::memcpy(data, m_data.data() + m_position, count);
    m_position += count;
    return count;
}

std::int64_t DataInputString::Seek(std::int64_t offset, int whence)
{
    const std::int64_t target =
        SeekTarget(offset, whence, static_cast<std::int64_t>(m_position), GetSize(), GetSize());
    // A negative target leaves the position unchanged and is returned as the failure.
    if (target >= 0)
        m_position = static_cast<std::size_t>(target);
    return target;
}

std::int64_t DataInputString::GetSize() const
{
    return static_cast<std::int64_t>(m_data.size());
}

}  // namespace Core
}  // namespace Zelbor
