/*
 * Collects written bytes in memory, overwriting or growing the text from one position that writes
 * and seeks share.
 */
#include <BaseRuntime/DataIO/DataOutputString.h>

#include "DataIO/SeekTarget.h"

#include <cstdio>
#include <cstring>

namespace Zelbor {
namespace Core {

DataOutputString::~DataOutputString() = default;

std::size_t DataOutputString::Write(const void* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t end = m_position + size;
    // A sum that wraps around is smaller than the position; nothing is written then.
    if (end < m_position)
        return 0;
    // With 4 bytes held and the position at 6, writing 3 grows the text to 9 and leaves bytes 4
    // and 5 zero.
    if (end > m_data.size())
        m_data.resize(end, '\0');
    std::memcpy(&m_data[m_position], data, size);
    m_position = end;
    return size;
}

std::int64_t DataOutputString::Seek(std::int64_t offset, int whence)
{
    const std::int64_t target = SeekTarget(offset, whence, static_cast<std::int64_t>(m_position),
                                           static_cast<std::int64_t>(m_data.size()), -1);
    if (target >= 0)
        m_position = static_cast<std::size_t>(target);
    return target;
}

}  // namespace Core
}  // namespace Zelbor
