/*
 * Checks the CRC-32 functions against known values, against zlib and against themselves when the
 * input is fed in pieces.
 */
#include <FormatInfo/Checksum/Crc32.h>

#include <gtest/gtest.h>
#include <zlib.h>
#include <QString>

namespace Zelbor {
namespace RudidUtil {
namespace {

// The text form the resource lists carry: 8 upper-case hexadecimal digits.
QString Hex(std::uint32_t crc)
{
    // Padding to eight digits keeps leading zeros, so a checksum of 0 becomes "00000000".
    return QString("%1").arg(crc, 8, 16, QChar('0')).toUpper();
}

TEST(Crc32Test, KnownValues)
{
    EXPECT_EQ(Hex(crc32(QByteArray())), "00000000");
    EXPECT_EQ(Hex(crc32(QByteArray("123456789"))), "CBF43926");
    EXPECT_EQ(Hex(crc32(QByteArray("a"))), "E8B7BE43");
}

TEST(Crc32Test, LargeBufferMatchesZlibInChunks)
{
    // 1 << 20 is 1048576 bytes, exactly 256 chunks of 4096, so the fixed chunk length below never
    // reads past the end.
    QByteArray buffer(1 << 20, '\0');
    for (int i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<char>((i * 131 + 7) & 0xff);

    // A null buffer makes zlib return its start value, from which the chunks continue.
    uLong expected = ::crc32(0L, Z_NULL, 0);
    for (int offset = 0; offset < buffer.size(); offset += 4096)
        expected = ::crc32(expected, reinterpret_cast<const Bytef*>(buffer.constData() + offset), 4096);
    EXPECT_EQ(crc32(buffer), static_cast<std::uint32_t>(expected));
}

TEST(Crc32Test, RunningFormOverUnevenPiecesEqualsOneShot)
{
    const QByteArray bytes("123456789");
    // Splits at 0 and 9 leave one piece empty, which must not change the running value.
    for (int split : {0, 1, 4, 9}) {
        std::uint32_t running = crc32(0u, bytes.constData(), static_cast<std::size_t>(split));
        running = crc32(running, bytes.constData() + split, static_cast<std::size_t>(bytes.size() - split));
        EXPECT_EQ(Hex(running), "CBF43926") << "split at " << split;
    }
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor
