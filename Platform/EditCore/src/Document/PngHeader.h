#pragma once

#include <QByteArray>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The header of a PNG picture held in memory (selection and mask files).
class PngHeader
{
public:
    explicit PngHeader(const QByteArray& bytes);

    // The PNG signature followed by the image header chunk.
    bool IsPng() const;
    // One grey channel of 8 bits; only for an IsPng picture.
    bool IsGrey8() const;
    // The size the header gives; only for an IsPng picture.
    std::uint32_t Width() const { return BigEndian32(16); }
    std::uint32_t Height() const { return BigEndian32(20); }

private:
    std::uint32_t BigEndian32(int offset) const;

    const QByteArray& m_bytes;
};

}  // namespace DovizIded
}  // namespace Zelbor
