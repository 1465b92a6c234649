#include "Paint/MaskPng.h"

#include "Paint/MaskOps.h"

#include <QImage>

#include <zlib.h>

#include <cstring>
#include <iterator>

namespace Zelbor {
namespace DovizIded {

namespace {

// What zlib's level 3 with each row's difference to its left neighbour (PNG's "Sub" filter) gives on masks:
// within a few percent of the smallest files, at several times the speed of the higher levels.
constexpr int DEFLATE_LEVEL = 3;
constexpr std::size_t OUTPUT_CHUNK = 256 * 1024;
constexpr std::uint8_t FILTER_SUB = 1;

void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& bytes, const char* type, const std::uint8_t* data, std::size_t size)
{
    PutBigEndian32(bytes, static_cast<std::uint32_t>(size));
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data, data + size);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data() + start, static_cast<uInt>(size + 4));
    PutBigEndian32(bytes, static_cast<std::uint32_t>(crc));
}

class Deflater
{
public:
    Deflater() : m_chunk(OUTPUT_CHUNK)
    {
        m_ready = deflateInit2(&m_stream, DEFLATE_LEVEL, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }

    bool Ready() const { return m_ready; }

    // Compresses the bytes (all of them once finish is set) into IDAT chunks appended to png.
    bool Put(const std::uint8_t* data, std::size_t size, bool finish, std::vector<std::uint8_t>& png)
    {
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = static_cast<uInt>(size);
        for (;;) {
            m_stream.next_out = m_chunk.data() + m_used;
            m_stream.avail_out = static_cast<uInt>(m_chunk.size() - m_used);
            const int result = deflate(&m_stream, finish ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR)
                return false;
            m_used = m_chunk.size() - m_stream.avail_out;
            if (m_used == m_chunk.size() || (finish && result == Z_STREAM_END && m_used > 0)) {
                PutChunk(png, "IDAT", m_chunk.data(), m_used);
                m_used = 0;
            }
            if (finish ? result == Z_STREAM_END : m_stream.avail_in == 0)
                return true;
        }
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
    std::vector<std::uint8_t> m_chunk;
    std::size_t m_used = 0;
};

}  // namespace

bool MaskPng::Encode(const Proc::IDataVideo& mask, std::vector<std::uint8_t>& bytes)
{
    const cv::Mat pixels = MaskOps::View(mask);
    if (pixels.empty() || pixels.type() != CV_8UC1)
        return false;
    Deflater deflater;
    if (!deflater.Ready())
        return false;
    bytes.clear();
    static const std::uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bytes.insert(bytes.end(), std::begin(SIGNATURE), std::end(SIGNATURE));
    std::vector<std::uint8_t> header;
    PutBigEndian32(header, static_cast<std::uint32_t>(pixels.cols));
    PutBigEndian32(header, static_cast<std::uint32_t>(pixels.rows));
    // 8 bits of grey, deflate, rows filtered one by one, no interlace.
    header.insert(header.end(), {8, 0, 0, 0, 0});
    PutChunk(bytes, "IHDR", header.data(), header.size());
    // Row by row, each behind its filter byte: only a row is held besides the compressed picture.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(pixels.cols) + 1);
    row[0] = FILTER_SUB;
    for (int y = 0; y < pixels.rows; ++y) {
        const std::uint8_t* from = pixels.ptr<std::uint8_t>(y);
        row[1] = from[0];
        for (int x = 1; x < pixels.cols; ++x)
            row[static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>(from[x] - from[x - 1]);
        if (!deflater.Put(row.data(), row.size(), y + 1 == pixels.rows, bytes))
            return false;
    }
    PutChunk(bytes, "IEND", nullptr, 0);
    return true;
}

SP<Proc::IDataVideo> MaskPng::Decode(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes, "PNG");
    if (image.isNull())
        return nullptr;
    if (image.format() != QImage::Format_Grayscale8)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    const SP<Proc::IDataVideo> mask = MaskOps::CreateMask(static_cast<std::uint32_t>(image.width()),
                                                          static_cast<std::uint32_t>(image.height()));
    cv::Mat to = MaskOps::View(*mask);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(to.ptr(y), image.constScanLine(y), static_cast<std::size_t>(image.width()));
    return mask;
}

}  // namespace DovizIded
}  // namespace Zelbor
