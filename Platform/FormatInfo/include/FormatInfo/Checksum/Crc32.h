#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace RudidUtil {

// The CRC-32 (as zlib and zip compute it) of the bytes.
FORMATINFO_EXPORT std::uint32_t crc32(const QByteArray& bytes);
FORMATINFO_EXPORT std::uint32_t crc32(const void* data, std::size_t size);
// The running form: the CRC-32 of the bytes read so far (crc, 0 before the first piece) continued over
// the next piece, so that a file can be checked in chunks.
FORMATINFO_EXPORT std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace RudidUtil
}  // namespace Zelbor
