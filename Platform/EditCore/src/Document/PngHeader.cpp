#include "Document/PngHeader.h"

#include <cstring>

namespace Zelbor {
namespace DovizIded {
namespace {

const unsigned char PNG_HEADER_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature, the image header's length and type, its width, height, bit depth and colour type.
constexpr int PNG_HEADER_BYTES = 33;

}  // namespace

PngHeader::PngHeader(const QByteArray& bytes) : m_bytes(bytes) {}

bool PngHeader::IsPng() const
{
    return m_bytes.size() >= PNG_HEADER_BYTES &&
           std::memcmp(m_bytes.constData(), PNG_HEADER_SIGNATURE, sizeof(PNG_HEADER_SIGNATURE)) == 0 &&
           std::memcmp(m_bytes.constData() + 12, "IHDR", 4) == 0;
}

bool PngHeader::IsGrey8() const
{
    return static_cast<unsigned char>(m_bytes[24]) == 8 && static_cast<unsigned char>(m_bytes[25]) == 0;
}

std::uint32_t PngHeader::BigEndian32(int offset) const
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_bytes.constData()) + offset;
    return (static_cast<std::uint32_t>(data[0]) << 24) | (static_cast<std::uint32_t>(data[1]) << 16) |
           (static_cast<std::uint32_t>(data[2]) << 8) | data[3];
}

}  // namespace DovizIded
}  // namespace Zelbor
