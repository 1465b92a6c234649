/*
 * Decodes JPEG data in memory into four-byte frames through libjpeg, at full size in bands on
 * several threads, or reduced by 8, 4 or 2 in one pass. Both ways read the header, let a
 * short-lived decompressor work out sizes, create the frame and then call DecodeBand, which runs
 * its own decompressor, so that bands share just the input, the target plane and a failure flag.
 * On one decompressor the header is read first, then Prepare sets the output, then DecodeRows
 * starts decoding. An error inside libjpeg jumps back to the step that is running and ends as
 * false or an empty frame.
 */
#include <MediaCore/Jpeg/JpegDecoder.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace Zelbor {
namespace Proc {
namespace JpegDecoderDetail {

// The error manager of one decompressor: every error and every warning ends the decode at the
// setjmp of the function that drives libjpeg.
struct Failure
{
    // Must stay the first member: libjpeg knows only the address of the manager, and Fail casts it
    // back to the Failure around it.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump runs no destructors on its way, so
// the functions that call setjmp keep just plain locals and leave the cleanup to the Decompressor,
// which lives in their caller.
[[noreturn]] void Fail(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<Failure*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    // libjpeg passes -1 for a warning about corrupt data and 0 or more for trace messages. A file
    // cut short brings just a warning, and so fails here instead of giving a partly filled
    // picture.
    if (level < 0)
        Fail(cinfo);
}

// Replaces the default handler, which prints to stderr.
void Silent(j_common_ptr) {}

// One libjpeg decompressor over data in memory.
class Decompressor
{
public:
    Decompressor(const std::uint8_t* data, std::size_t size)
    {
        // The error manager is set before jpeg_create_decompress, which already reports through
        // it. jpeg_mem_src keeps a pointer to the data without copying it, so the data must
        // outlive this object.
        cinfo.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = Fail;
        failure.manager.emit_message = OnMessage;
        failure.manager.output_message = Silent;
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    // cinfo.err points into this very object; a copy would still jump through the failure of the
    // first one.
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct cinfo{};
    Failure failure{};
};

bool IsSupported(const jpeg_decompress_struct& cinfo)
{
    // Other colour spaces, such as CMYK, and samples of more than 8 bits are turned down here.
    const bool colour = cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
    return (colour || grey) && cinfo.data_precision == 8 && cinfo.image_width > 0 && cinfo.image_height > 0 &&
           std::uint64_t{cinfo.image_width} * cinfo.image_height <= JpegDecoder::MAX_PIXELS;
}

// Put together from single bytes, so p needs no alignment: 01 12 is 0x0112 in big-endian order and
// 0x1201 in little-endian order.
std::uint16_t Read16(const std::uint8_t* p, bool little)
{
    return static_cast<std::uint16_t>(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
}

std::uint32_t Read32(const std::uint8_t* p, bool little)
{
    // The bytes are widened first, as a byte of 0x80 or more shifted by 24 would not fit an int.
    return little ? std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                        std::uint32_t{p[3]} << 24
                  : std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
                        std::uint32_t{p[3]};
}

// The orientation tag of the first image directory of an Exif segment; 0 when it has none.
int ExifOrientation(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t SIGNATURE[] = {'E', 'x', 'i', 'f', 0, 0};
    // Six bytes of signature and the eight of the TIFF header; the reads up to the directory
    // offset rely on this check.
    if (size < 6 + 8 || std::memcmp(data, SIGNATURE, 6) != 0)
        return 0;
    const std::uint8_t* tiff = data + 6;
    const std::size_t length = size - 6;
    bool little = false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] != 'M' || tiff[1] != 'M')
        return 0;
    if (Read16(tiff + 2, little) != 42)
        return 0;
    const std::uint32_t directory = Read32(tiff + 4, little);
    // The offset counts from the TIFF header. length is at least 8 here, so the subtraction cannot
    // wrap, and the two bytes of the entry count are inside the segment.
    if (directory > length - 2)
        return 0;
    const std::uint32_t count = Read16(tiff + directory, little);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entries of 12 bytes follow the two-byte count: with the directory at 8, they start at
        // 10, 22, 34. The 64-bit sum cannot wrap for a large offset.
        const std::uint64_t entry = std::uint64_t{directory} + 2 + 12 * std::uint64_t{i};
        if (entry + 12 > length)
            return 0;
        const std::uint8_t* p = tiff + entry;
        // A SHORT with one value, stored in the entry itself.
        if (Read16(p, little) == 0x0112 && Read16(p + 2, little) == 3 && Read32(p + 4, little) == 1) {
            // A SHORT sits in the first two bytes of the four-byte value field in either byte
            // order, so it is read at 8 as 16 bits.
            const int value = Read16(p + 8, little);
            return value >= 1 && value <= 8 ? value : 0;
        }
    }
    return 0;
}

// Reads the header into cinfo (keeping the Exif segments when asked); false on any problem.
bool ReadHeaderOf(Decompressor& d, bool keepExif)
{
    // The jump target is set anew in each function that drives libjpeg, since jumping into one
    // that has returned is undefined.
    if (setjmp(d.failure.jump))
        return false;
    // Has to come before jpeg_read_header, which otherwise skips these segments without keeping
    // them.
    if (keepExif)
        jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
    return jpeg_read_header(&d.cinfo, TRUE) == JPEG_HEADER_OK;
}

// Sets up a decompressor whose header has been read for BGRA output at 1/denominator.
bool Prepare(Decompressor& d, int denominator)
{
    if (setjmp(d.failure.jump))
        return false;
    // Set after the header is read, because jpeg_read_header puts defaults in these fields.
    d.cinfo.out_color_space = JCS_EXT_BGRA;
    // Subsampled colour is repeated over its pixels, as FFmpeg's decoder and the runtime's conversion
    // give it: smoothing it would bleed colour across sharp edges.
    d.cinfo.do_fancy_upsampling = FALSE;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = static_cast<unsigned int>(denominator);
    // Fills in the output size without starting to decode, so callers can size a frame from it.
    // Sizes round up: 1001 pixels at 1/8 give 126.
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

// Decodes the output rows [first, first + count) into the plane; false on any problem, or once stop (when
// given) says so between batches of rows.
bool DecodeRows(Decompressor& d, const Plane& plane, std::uint32_t first, std::uint32_t count,
                const std::function<bool()>* stop = nullptr)
{
    JSAMPROW rows[16];
    if (setjmp(d.failure.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    // Checked before any row pointer is made, so that libjpeg never writes past the plane.
    if (d.cinfo.output_components != 4 || d.cinfo.output_width * 4 > plane.widthBytes ||
        first + count > d.cinfo.output_height || first + count > plane.rows)
        return false;
    if (first > 0 && jpeg_skip_scanlines(&d.cinfo, first) != first)
        return false;
    const std::uint32_t end = first + count;
    while (d.cinfo.output_scanline < end) {
        if (stop && (*stop)()) {
            jpeg_abort_decompress(&d.cinfo);
            return false;
        }
        // libjpeg may deliver fewer rows than asked for, so the position is taken from
        // output_scanline on each turn and not counted here.
        const std::uint32_t at = d.cinfo.output_scanline;
        const std::uint32_t batch = std::min<std::uint32_t>(16, end - at);
        for (std::uint32_t i = 0; i < batch; ++i)
            rows[i] = plane.GetOffsetPtr(0, at + i);
        if (jpeg_read_scanlines(&d.cinfo, rows, batch) == 0)
            return false;
    }
    // jpeg_finish_decompress raises an error while output rows are still unread, so a band that
    // ends above the last row aborts instead.
    if (end == d.cinfo.output_height)
        jpeg_finish_decompress(&d.cinfo);
    else
        jpeg_abort_decompress(&d.cinfo);
    return true;
}

bool DecodeBand(const std::uint8_t* data, std::size_t size, int denominator, const Plane& plane,
                std::uint32_t first, std::uint32_t count, const std::function<bool()>* stop = nullptr)
{
    // A decompressor of its own for each call is what lets bands run on different threads; the
    // header is parsed again for it.
    Decompressor d(data, size);
    return ReadHeaderOf(d, false) && IsSupported(d.cinfo) && Prepare(d, denominator) &&
           DecodeRows(d, plane, first, count, stop);
}

SP<IDataVideo> CreateFrame(const IFactoryDataVideo& frames, std::uint32_t width, std::uint32_t height,
                           int pixelFormat = PIX_FMT_BGRA)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    info.aspectNum = 1;
    info.aspectDen = 1;
    return frames.CreateDataVideo(pixelFormat, &info);
}

}  // namespace JpegDecoderDetail

using namespace JpegDecoderDetail;

// The start-of-image marker FF D8, followed by the FF that opens the next marker.
bool JpegDecoder::IsJpeg(const std::uint8_t* data, std::size_t size)
{
    return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// True means just that the header could be read; whether Decode can handle the picture is told by
// header.supported.
bool JpegDecoder::ReadHeader(const std::uint8_t* data, std::size_t size, Header& header)
{
    if (!IsJpeg(data, size))
        return false;
    Decompressor d(data, size);
    if (!ReadHeaderOf(d, true))
        return false;
    header.width = d.cinfo.image_width;
    header.height = d.cinfo.image_height;
    // Also true for a sequential picture whose components come in separate scans; libjpeg has to
    // buffer that one whole as well.
    header.progressive = jpeg_has_multiple_scans(&d.cinfo) != 0;
    header.supported = IsSupported(d.cinfo);
    header.orientation = 0;
    for (jpeg_saved_marker_ptr marker = d.cinfo.marker_list; marker; marker = marker->next) {
        // The signature is compared because APP1 segments carry other data too, such as XMP. The
        // first Exif segment decides, even when it has no orientation.
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            header.orientation = ExifOrientation(marker->data, marker->data_length);
            break;
        }
    }
    return true;
}

SP<IDataVideo> JpegDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                   const IFactoryDataVideo& frames, int threads)
{
    Header header;
    if (!ReadHeader(data, size, header) || !header.supported)
        return SP<IDataVideo>();

    // Bands start on rows of whole MCUs, so that the rows a band skips are skipped cheaply. A
    // progressive picture is decoded whole before its first row comes out: it is one band.
    std::uint32_t mcuRows = 0;
    {
        Decompressor d(data, size);
        if (!ReadHeaderOf(d, false) || !Prepare(d, 1))
            return SP<IDataVideo>();
        // With 4:2:0 colour the factor is 2 and the block size 8, so an MCU row is 16 pixel rows.
        mcuRows = static_cast<std::uint32_t>(d.cinfo.max_v_samp_factor * d.cinfo.min_DCT_scaled_size);
    }
    constexpr std::uint32_t MIN_BAND_ROWS = 256;
    // With 1000 rows, 4 threads and MCU rows of 16: 1000 / 256 allows 3 bands, of 334 rows,
    // rounded up to 336; they start at 0, 336 and 672, and the last has 328 rows. Pictures under
    // 256 rows would get 0 bands, raised to 1.
    std::uint32_t bands = header.progressive ? 1 : static_cast<std::uint32_t>(std::max(1, threads));
    bands = std::max(1u, std::min(bands, header.height / MIN_BAND_ROWS));
    std::uint32_t bandRows = (header.height + bands - 1) / bands;
    bandRows = (bandRows + mcuRows - 1) / mcuRows * mcuRows;
    // Counted again because rounding up can make a band superfluous: 5140 rows in 20 bands give
    // 257, rounded to 272, and 19 bands are enough. A twentieth would start at row 5168, and its
    // row count would wrap.
    bands = (header.height + bandRows - 1) / bandRows;

    SP<IDataVideo> frame = CreateFrame(frames, header.width, header.height);
    const Plane plane = frame->GetPlane(0);
    std::atomic<bool> failed{false};
    const auto decodeBand = [&](std::uint32_t band) {
        const std::uint32_t first = band * bandRows;
        const std::uint32_t count = std::min(bandRows, header.height - first);
        if (!DecodeBand(data, size, 1, plane, first, count))
            failed = true;
    };
    std::vector<std::thread> helpers;
    helpers.reserve(bands - 1);
    try {
        // Band n goes to helpers[n - 1], so when a thread cannot be started the number of helpers
        // tells which band is next.
        for (std::uint32_t band = 1; band < bands; ++band)
            helpers.emplace_back(decodeBand, band);
    } catch (...) {
        // Too few threads to be had: the remaining bands are decoded here.
        for (std::uint32_t band = static_cast<std::uint32_t>(helpers.size()) + 1; band < bands; ++band)
            decodeBand(band);
    }
    decodeBand(0);
    // The helpers use locals of this function by reference, so they are joined before it returns
    // and before failed is read.
    for (std::thread& helper : helpers)
        helper.join();
    return failed ? SP<IDataVideo>() : frame;
}

// Gives an empty frame when even half size falls below the wanted minimum; the caller then needs
// Decode. *denominator is written just on success.
SP<IDataVideo> JpegDecoder::DecodeReduced(const std::uint8_t* data, std::size_t size,
                                          const IFactoryDataVideo& frames, std::uint32_t minWidth,
                                          std::uint32_t minHeight, int* denominator, int pixelFormat,
                                          const std::function<bool()>& stop)
{
    // Both formats hold blue, green, red and a fourth byte, so the same BGRA output fits either.
    if (pixelFormat != PIX_FMT_BGRA && pixelFormat != PIX_FMT_BGR0)
        return SP<IDataVideo>();
    Header header;
    if (!ReadHeader(data, size, header) || !header.supported)
        return SP<IDataVideo>();
    int chosen = 0;
    // The strongest reduction that is still large enough wins: 4000x3000 with a minimum of 900x600
    // is too small at 1/8 (500x375) and fits at 1/4 (1000x750).
    for (const std::uint32_t candidate : {8u, 4u, 2u}) {
        if ((header.width + candidate - 1) / candidate >= minWidth &&
            (header.height + candidate - 1) / candidate >= minHeight) {
            chosen = static_cast<int>(candidate);
            break;
        }
    }
    if (chosen == 0)
        return SP<IDataVideo>();

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    {
        Decompressor d(data, size);
        if (!ReadHeaderOf(d, false) || !Prepare(d, chosen))
            return SP<IDataVideo>();
        width = d.cinfo.output_width;
        height = d.cinfo.output_height;
    }
    SP<IDataVideo> frame = CreateFrame(frames, width, height, pixelFormat);
    // An empty stop is passed as null, since calling an empty std::function throws.
    if (!DecodeBand(data, size, chosen, frame->GetPlane(0), 0, height, stop ? &stop : nullptr))
        return SP<IDataVideo>();
    if (denominator)
        *denominator = chosen;
    return frame;
}

}  // namespace Proc
}  // namespace Zelbor
