/*
 * Computes CRC-32 with zlib; the whole-buffer overloads end in the running one, started at 0.
 */
#include <FormatInfo/Checksum/Crc32.h>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace Zelbor {
namespace RudidUtil {

std::uint32_t crc32(const void* data, std::size_t size)
{
    return crc32(0u, data, size);
}

std::uint32_t crc32(std::uint32_t running, const void* data, std::size_t size)
{
    uLong crc = running;
    const auto* bytes = static_cast<const Bytef*>(data);
    // zlib takes lengths as uInt: feed larger buffers in pieces.
    while (size > 0) {
        // Where uInt has 32 bits, 5368709120 bytes go as 4294967295, then 1073741825. Size 0 skips
        // the loop, so the running value comes back unchanged.
        const std::size_t piece = std::min<std::size_t>(size, std::numeric_limits<uInt>::max());
        // The leading :: selects zlib's function instead of the overloads here.
        crc = ::crc32(crc, bytes, static_cast<uInt>(piece));
        bytes += piece;
        size -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t crc32(const QByteArray& bytes)
{
    return crc32(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace RudidUtil
}  // namespace Zelbor
