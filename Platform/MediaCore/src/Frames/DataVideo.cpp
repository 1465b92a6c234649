/*
 * Keeps a frame's pixels in one shared buffer holding the planes one after another, with a pointer
 * and a stride for each. The constructor derives that layout from the pixel format and size, then
 * takes the memory from the frame pool or the heap, and the buffer's deleter returns it the same
 * way. Clones either share the buffer or get their own. SetRegion narrows a frame by moving its
 * plane pointers, so frames that share pixels can show different parts of them. Copying goes
 * through GetPlane and therefore covers just the region shown.
 */
#include <MediaCore/Frames/DataVideo.h>

#include "FrameBufferPool.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include <sys/mman.h>

namespace Zelbor {
namespace Proc {
namespace {

// Strides are rounded up to a multiple of this, so a row may end in unused bytes: 100 RGB24 pixels
// take 300 bytes and get a stride of 320.
constexpr std::uint64_t ROW_ALIGNMENT = 32;
constexpr std::uint64_t BUFFER_ALIGNMENT = 64;
// Photo-sized buffers, and those of a screen-sized picture (a 1500x1000 early picture of a photo is 6 MB),
// go on transparent huge pages: first touching 4 KB pages costs more than filling them.
constexpr std::uint64_t HUGE_PAGE = std::uint64_t{2} << 20;
constexpr std::uint64_t HUGE_PAGE_THRESHOLD = std::uint64_t{4} << 20;
// libswscale's vector loops read whole vectors, up to a few bytes past the last pixel of a plane (a packed
// RGB source's last row): the buffer goes on that far past its last plane, so that such a read stays in it.
constexpr std::uint64_t TAIL_BYTES = 64;
constexpr std::uint32_t PALETTE_COLOURS = 256;
constexpr std::uint8_t UNUSED_BYTE = 255;

// Rounds up by integer division: 300 to 32 gives 331 / 32 * 32 = 320. A value close to the 64-bit
// maximum wraps to a small result, which the constructor checks for after its last call.
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

[[noreturn]] void ThrowNoMemory(std::uint64_t size)
{
    const std::size_t blockSize = size > std::numeric_limits<std::size_t>::max()
                                      ? std::numeric_limits<std::size_t>::max()
                                      : static_cast<std::size_t>(size);
    BOOST_THROW_EXCEPTION(
        AddStack(Core::MemoryException("Not enough memory for the frame pixels", blockSize)));
}

// In a palette format plane 1 is a table of 256 four-byte entries, not pixels, so the picture's
// size, shifts and region do not apply to it.
bool IsPalettePlane(const PixFmtDescription& description, int plane)
{
    return (description.flags & PixFmtDescription::FLAG_PALETTE) != 0 && plane == 1;
}

// Clamps before rounding, so that the cast cannot wrap: 255.5 becomes 255 rather than 0.
std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Sets every byte of the plane's rows to the pattern repeated (patternSize of 1 to 4 bytes).
void FillPlane(const Plane& plane, const std::uint8_t* pattern, std::uint32_t patternSize)
{
    if (plane.IsEmpty())
        return;
    if (patternSize == 1) {
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            std::memset(plane.GetOffsetPtr(0, y), pattern[0], plane.widthBytes);
        return;
    }
    // The pattern is laid out once along the first row, which then serves as the source for the
    // other rows.
    std::uint8_t* first = plane.GetOffsetPtr(0, 0);
    for (std::uint32_t x = 0; x + patternSize <= plane.widthBytes; x += patternSize)
        std::memcpy(first + x, pattern, patternSize);
    // Copies widthBytes and not the stride: in a region, the bytes after a row's end can be pixels
    // of the picture around it.
    for (std::uint32_t y = 1; y < plane.rows; ++y)
        std::memcpy(plane.GetOffsetPtr(0, y), first, plane.widthBytes);
}

// Planes of at least this many bytes are copied by the thread pool, in stripes of rows of about
// COPY_STRIPE_BYTES each: one core alone cannot draw on all of the memory's bandwidth.
constexpr std::uint64_t PARALLEL_COPY_BYTES = std::uint64_t{1} << 22;
constexpr std::uint64_t COPY_STRIPE_BYTES = std::uint64_t{1} << 20;

// Copies the area the two planes have in common, from their top left corners. Rows go one at a
// time because the strides may differ, and no two stripes write the same row.
void CopyRows(const ConstPlane& source, const Plane& target)
{
    const std::uint32_t width = std::min(source.widthBytes, target.widthBytes);
    const std::uint32_t rows = std::min(source.rows, target.rows);
    if (width == 0)
        return;
    const auto copy = [&](const cv::Range& range) {
        for (int y = range.start; y < range.end; ++y) {
            const auto row = static_cast<std::uint32_t>(y);
            std::memcpy(target.GetOffsetPtr(0, row), source.GetOffsetPtr(0, row), width);
        }
    };
    const std::uint64_t bytes = std::uint64_t{width} * rows;
    if (bytes < PARALLEL_COPY_BYTES) {
        copy(cv::Range(0, static_cast<int>(rows)));
        return;
    }
    // The last argument is the number of stripes wanted: a 1920x1080 plane of four-byte pixels has
    // 8294400 bytes, which gives 7.
    cv::parallel_for_(cv::Range(0, static_cast<int>(rows)), copy,
                      static_cast<double>(bytes / COPY_STRIPE_BYTES));
}

}  // namespace

// Works out every offset before allocating, as all planes share one buffer. An unknown format
// throws EffectException, a size that cannot be had MemoryException. Apart from the palette the
// pixels are not initialised and may hold an earlier frame's bytes from the pool, so the caller
// has to fill them.
DataVideo::DataVideo(int pixelFormat, const Conf::FrameInfo& info)
    : m_description(PixFmtDescription::Find(pixelFormat)), m_info(info)
{
    if (m_description == nullptr)
        BOOST_THROW_EXCEPTION(
            AddStack(EffectException("Unknown pixel format " + std::to_string(pixelFormat))));

    // Plane sizes in 64 bits, so that a huge size is refused rather than wrapped.
    std::array<std::uint64_t, FORMAT_PLANES> offsets{};
    std::uint64_t total = 0;
    for (int p = 0; p < m_description->planes; ++p) {
        std::uint64_t widthBytes = 0;
        std::uint64_t rows = 0;
        if (IsPalettePlane(*m_description, p)) {
            widthBytes = PALETTE_COLOURS * 4;
            rows = 1;
        } else {
            const int shiftW = m_description->GetPlaneShiftW(p);
            const int shiftH = m_description->GetPlaneShiftH(p);
            // Subsampled planes round up, so that an odd last column or row keeps its chroma:
            // width 5 with a shift of 1 gives (5 + 1) >> 1 = 3 samples.
            widthBytes = ((std::uint64_t{info.width} + (1u << shiftW) - 1) >> shiftW) *
                         static_cast<std::uint64_t>(m_description->bytesPerPixel[p]);
            rows = (std::uint64_t{info.height} + (1u << shiftH) - 1) >> shiftH;
        }
        const std::uint64_t stride = AlignUp(widthBytes, ROW_ALIGNMENT);
        // Strides are stored as signed 32-bit values, so a longer row is refused before the cast
        // below could change it.
        if (stride > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            ThrowNoMemory(std::numeric_limits<std::uint64_t>::max());
        // stride < 2^31 and rows < 2^32, so the product fits; the sum is checked.
        const std::uint64_t planeBytes = stride * rows;
        if (total > std::numeric_limits<std::uint64_t>::max() - planeBytes)
            ThrowNoMemory(std::numeric_limits<std::uint64_t>::max());
        offsets[p] = total;
        m_strides[p] = static_cast<std::int32_t>(stride);
        total += planeBytes;
    }

    // aligned_alloc wants a size that is a multiple of the alignment. A 1500x1000 BGRA frame has
    // strides of 6016 and 6016000 bytes in all; with the tail it rounds up to three huge pages,
    // 6291456 bytes. An empty frame still gets a buffer, of 128 bytes.
    const std::uint64_t alignment = total >= HUGE_PAGE_THRESHOLD ? HUGE_PAGE : BUFFER_ALIGNMENT;
    const std::uint64_t allocation = AlignUp(std::max<std::uint64_t>(total, 1) + TAIL_BYTES, alignment);
    // In turn: the rounding up wrapped, adding the tail wrapped, or the block is larger than a
    // pointer difference can span.
    if (allocation < total + TAIL_BYTES || total > std::numeric_limits<std::uint64_t>::max() - TAIL_BYTES ||
        allocation > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        ThrowNoMemory(total);
    const std::size_t bytes = static_cast<std::size_t>(allocation);
    const std::size_t align = static_cast<std::size_t>(alignment);
    const bool pooled = FrameBufferPool::Pools(bytes);
    void* memory = pooled ? FrameBufferPool::Instance().Take(bytes, align) : std::aligned_alloc(align, bytes);
    if (memory == nullptr)
        ThrowNoMemory(total);
#ifdef MADV_HUGEPAGE
    if (alignment == HUGE_PAGE)
        madvise(memory, bytes, MADV_HUGEPAGE);  // only a hint
#endif
    // Taking ownership allocates a control block, which can fail as well; that is reported like a
    // failure to get the pixels.
    try {
        if (pooled) {
            // The deleter carries size and alignment because the pool matches both when it hands a
            // buffer out again. It runs when the last frame sharing the buffer lets go.
            m_buffer.reset(static_cast<std::uint8_t*>(memory), [bytes, align](std::uint8_t* data) {
                FrameBufferPool::Instance().Give(data, bytes, align);
            });
        } else {
            m_buffer.reset(static_cast<std::uint8_t*>(memory), [](std::uint8_t* data) { std::free(data); });
        }
    } catch (const std::bad_alloc&) {  // the deleter has run on the buffer
        ThrowNoMemory(total);
    }

    for (int p = 0; p < m_description->planes; ++p)
        m_data[p] = m_buffer.get() + offsets[p];

    // The palette starts as a grey ramp, entry i being i, i, i, 255, so that indices show as grey
    // levels until it is changed.
    if ((m_description->flags & PixFmtDescription::FLAG_PALETTE) != 0) {
        for (std::uint32_t i = 0; i < PALETTE_COLOURS; ++i) {
            const std::uint8_t entry[4] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                           static_cast<std::uint8_t>(i), 255};
            std::memcpy(m_data[1] + i * 4, entry, 4);
        }
    }
}

// Shares the pixels but copies pointers, strides, size and times: a write to the pixels shows in
// both frames, while SetRegion or SetTime on one leaves the other alone. The bases are default
// constructed, so none of their state is carried over.
DataVideo::DataVideo(const DataVideo& other)
    : IRefCountable(),
      IData(),
      IDataVideo(),
      m_description(other.m_description),
      m_info(other.m_info),
      m_buffer(other.m_buffer),
      m_data(other.m_data),
      m_strides(other.m_strides),
      m_extraPlanes(other.m_extraPlanes),
      m_time(other.m_time),
      m_pts(other.m_pts)
{
}

DataVideo::~DataVideo() = default;

std::int64_t DataVideo::GetTime() const
{
    return m_time;
}

void DataVideo::SetTime(std::int64_t time)
{
    m_time = time;
}

std::int64_t DataVideo::GetPts() const
{
    return m_pts;
}

void DataVideo::SetPts(std::int64_t pts)
{
    m_pts = pts;
}

// The pointer leads into this frame: it is valid while the frame lives, and SetRegion changes what
// it shows.
const Conf::FrameInfo* DataVideo::GetFrameInfo() const
{
    return &m_info;
}

int DataVideo::GetPixelFormat() const
{
    return m_description->format;
}

// Fills all MAX_PLANES entries, the frame's own planes first and the extra ones straight after:
// with three own planes, entry 3 is extra plane 0. Extra planes beyond the remaining entries are
// left out.
void DataVideo::GetPlanes(std::uint8_t* planes[MAX_PLANES], std::int32_t strides[MAX_PLANES]) const
{
    const int own = m_description->planes;
    for (int i = 0; i < MAX_PLANES; ++i) {
        if (i < own) {
            planes[i] = m_data[i];
            strides[i] = m_strides[i];
        } else {
            const ConstPlane& extra = m_extraPlanes[i - own];
            planes[i] = const_cast<std::uint8_t*>(extra.data);
            strides[i] = extra.data != nullptr ? extra.stride : 0;
        }
    }
}

// Takes the size from m_info, so after SetRegion the plane covers the region alone, still with the
// stride of the full rows.
Plane DataVideo::GetPlane(int index)
{
    if (index < 0 || index >= m_description->planes)
        return Plane();
    return Plane(m_data[index], m_strides[index], m_description->GetPlanWidthSize(m_info.width, index),
                 m_description->GetPlaneHeight(m_info.height, index));
}

// Unlike the writable form, this one counts on into the extra planes. A negative index goes to the
// writable form, which answers with a default Plane.
ConstPlane DataVideo::GetPlane(int index) const
{
    if (index >= m_description->planes)
        return GetExtraPlane(index - m_description->planes);
    return const_cast<DataVideo*>(this)->GetPlane(index);
}

void DataVideo::SetExtraPlane(int index, const ConstPlane& plane)
{
    if (index < 0 || index >= MAX_PLANES)
        BOOST_THROW_EXCEPTION(
            AddStack(EffectException("Invalid extra plane index " + std::to_string(index))));
    m_extraPlanes[index] = plane;
}

ConstPlane DataVideo::GetExtraPlane(int index) const
{
    if (index < 0 || index >= MAX_PLANES)
        return ConstPlane();
    return m_extraPlanes[index];
}

// The two copying modes are handled alike: the new buffer is sized for the current region, so the
// rest of the picture is dropped. A region 100 pixels wide in a 1920-wide RGB24 frame goes from a
// stride of 5760 to 320.
SP<IDataVideo> DataVideo::Clone(CloneMode mode) const
{
    if (mode == ShareData)
        return SP<IDataVideo>(new DataVideo(*this));
    if (mode != CopyData && mode != CopyDataCompact)
        BOOST_THROW_EXCEPTION(
            AddStack(EffectException("Unknown clone mode " + std::to_string(static_cast<int>(mode)))));

    SP<DataVideo> copy(new DataVideo(m_description->format, m_info));
    copy->CopyPixelsFrom(*this);
    // Extra planes are taken over as they are, their pixels not duplicated even in a copying
    // clone.
    copy->m_extraPlanes = m_extraPlanes;
    copy->m_time = m_time;
    copy->m_pts = m_pts;
    return copy;
}

// Goes by this frame's planes, so both frames must have the same format; Clone sees to that by
// creating the target from its own.
void DataVideo::CopyPixelsFrom(const DataVideo& source)
{
    for (int p = 0; p < m_description->planes; ++p)
        CopyRows(source.GetPlane(p), GetPlane(p));
}

// The rectangle counts from the corner of the current region, so repeated calls nest and a frame
// cannot grow back. No pixels are moved.
void DataVideo::SetRegion(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    const bool yuv = (m_description->flags & PixFmtDescription::FLAG_PLANAR_YUV) != 0;
    const std::uint32_t gridW = yuv ? (1u << m_description->log2ChromaW) : 1u;
    const std::uint32_t gridH = yuv ? (1u << m_description->log2ChromaH) : 1u;
    // The corner is rounded down to a whole chroma sample, or the chroma planes would start beside
    // the luma: with 4:2:0, x = 5 becomes 4, chroma column 2.
    x = std::min(x, m_info.width) / gridW * gridW;
    y = std::min(y, m_info.height) / gridH * gridH;
    // Clipped after the corner is settled, when x cannot exceed the width and the unsigned
    // difference cannot wrap.
    width = std::min(width, m_info.width - x);
    height = std::min(height, m_info.height - y);

    for (int p = 0; p < m_description->planes; ++p) {
        if (IsPalettePlane(*m_description, p))
            continue;
        const std::uint32_t column = x >> m_description->GetPlaneShiftW(p);
        const std::uint32_t row = y >> m_description->GetPlaneShiftH(p);
        // Multiplied at pointer width, since row times stride can exceed 32 bits. m_buffer still
        // holds the start of the allocation, so moving these pointers does not affect its release.
        m_data[p] += static_cast<std::intptr_t>(row) * m_strides[p] +
                     static_cast<std::intptr_t>(column) * m_description->bytesPerPixel[p];
    }
    m_info.width = width;
    m_info.height = height;
}

// Fills the current region, and with it the same pixels of frames sharing the buffer. Packed
// patterns are given in memory byte order. A format without a case of its own is treated as planar
// YUV.
void DataVideo::Fill(const Color& color)
{
    const int format = m_description->format;
    const std::uint8_t r = color.r;
    const std::uint8_t g = color.g;
    const std::uint8_t b = color.b;
    const std::uint8_t a = color.a;
    const std::uint8_t x = UNUSED_BYTE;

    auto fillPacked = [this](std::initializer_list<std::uint8_t> pattern) {
        FillPlane(GetPlane(0), pattern.begin(), static_cast<std::uint32_t>(pattern.size()));
    };
    auto fillPlane = [this](int plane, std::uint8_t value) { FillPlane(GetPlane(plane), &value, 1); };

    switch (format) {
        case PIX_FMT_RGB24:
            return fillPacked({r, g, b});
        case PIX_FMT_BGR24:
            return fillPacked({b, g, r});
        case PIX_FMT_ARGB:
            return fillPacked({a, r, g, b});
        case PIX_FMT_RGBA:
            return fillPacked({r, g, b, a});
        case PIX_FMT_ABGR:
            return fillPacked({a, b, g, r});
        case PIX_FMT_BGRA:
            return fillPacked({b, g, r, a});
        case PIX_FMT_0RGB:
            return fillPacked({x, r, g, b});
        case PIX_FMT_RGB0:
            return fillPacked({r, g, b, x});
        case PIX_FMT_0BGR:
            return fillPacked({x, b, g, r});
        case PIX_FMT_BGR0:
            return fillPacked({b, g, r, x});
        case PIX_FMT_GRAY8:
            return fillPlane(0, ToByte(0.299 * r + 0.587 * g + 0.114 * b));
        case PIX_FMT_GBRP:
            fillPlane(0, g);
            fillPlane(1, b);
            fillPlane(2, r);
            return;
        case PIX_FMT_PAL8: {
            // Rewrites entry 0 alone and points the region's pixels at it. The palette belongs to
            // the whole buffer, so pixels elsewhere that use index 0 change colour too.
            const std::uint8_t entry[4] = {b, g, r, a};
            std::memcpy(m_data[1], entry, sizeof(entry));
            return fillPlane(0, 0);
        }
        default:
            break;
    }

    // Planar YUV: BT.601, the YUVJ formats in full range.
    const bool fullRange = format == PIX_FMT_YUVJ420P || format == PIX_FMT_YUVJ422P ||
                           format == PIX_FMT_YUVJ444P || format == PIX_FMT_YUVJ440P ||
                           format == PIX_FMT_YUVJ411P;
    double luma = 0.0;
    double cb = 0.0;
    double cr = 0.0;
    if (fullRange) {
        // Pure red gives luma 76, cb 85 and a cr of 255.5, which ToByte holds at 255.
        luma = 0.299 * r + 0.587 * g + 0.114 * b;
        cb = 128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b;
        cr = 128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b;
    } else {
        // Limited range: luma runs from 16 to 235 and chroma from 16 to 240. Pure red gives 81, 90
        // and 240.
        luma = 16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0;
        cb = 128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0;
        cr = 128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0;
    }
    fillPlane(0, ToByte(luma));
    fillPlane(1, ToByte(cb));
    fillPlane(2, ToByte(cr));
    // Alpha is stored as given, without the scaling that luma and chroma get in limited range.
    if (m_description->planes > 3)
        fillPlane(3, a);
}

}  // namespace Proc
}  // namespace Zelbor
