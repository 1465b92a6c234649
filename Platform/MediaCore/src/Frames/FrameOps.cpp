/*
 * Copies pixels between frames plane by plane, clipped to what both sides hold. CopyDataVideo
 * places a whole source frame at an offset in a target of the same pixel format: it clips in
 * pixels, converts the rectangle to the grid of each plane, which may be subsampled, and hands
 * matching subplanes to CopyPlane, which moves the rows. Plane counts, shifts and sample sizes
 * come from PixFmtDescription, so for a format it does not list GetPlanesCount gives 0 and
 * CopyDataVideo throws.
 */
#include <MediaCore/Frames/FrameOps.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace Zelbor {
namespace Proc {
namespace {

// floor(value / 2^shift) and ceil(value / 2^shift) for signed 64-bit values.
std::int64_t ShiftDown(std::int64_t value, int shift)
{
    // A negative value is negated, rounded up and negated back: -3 with shift 1 gives -((3 + 1) >>
    // 1) = -2, the floor of -1.5.
    return value >= 0 ? value >> shift : -((-value + (std::int64_t{1} << shift) - 1) >> shift);
}

std::int64_t ShiftUp(std::int64_t value, int shift)
{
    // The ceiling is the mirrored floor: 5 with shift 1 gives -ShiftDown(-5, 1) = 3.
    return -ShiftDown(-value, shift);
}

}  // namespace

int GetPlanesCount(const IDataVideo& frame)
{
    const PixFmtDescription* description = PixFmtDescription::Find(frame.GetPixelFormat());
    return description != nullptr ? description->planes : 0;
}

void CopyPlane(const ConstPlane& src, const Plane& dst)
{
    const std::uint32_t width = std::min(src.widthBytes, dst.widthBytes);
    const std::uint32_t rows = std::min(src.rows, dst.rows);
    if (width == 0 || rows == 0 || src.data == nullptr || dst.data == nullptr)
        return;
    // Bottom up when the target lies after the source, so overlapping views copy like memmove.
    const bool backwards = dst.data > src.data;
    for (std::uint32_t i = 0; i < rows; ++i) {
        const std::uint32_t y = backwards ? rows - 1 - i : i;
        // The row order protects rows from each other; memmove covers overlap within a row, when
        // the views are shifted only sideways.
        std::memmove(dst.GetOffsetPtr(0, y), src.GetOffsetPtr(0, y), width);
    }
}

void CopyDataVideo(const SP<IDataVideo>& dst, const SP<const IDataVideo>& src, int x, int y)
{
    if (!dst || !src)
        BOOST_THROW_EXCEPTION(AddStack(EffectException("No frame to copy")));
    if (dst->GetPixelFormat() != src->GetPixelFormat())
        BOOST_THROW_EXCEPTION(AddStack(
            EffectException("Cannot copy a frame of pixel format " + std::to_string(src->GetPixelFormat()) +
                            " into one of pixel format " + std::to_string(dst->GetPixelFormat()))));
    const PixFmtDescription* description = PixFmtDescription::Find(dst->GetPixelFormat());
    if (description == nullptr)
        BOOST_THROW_EXCEPTION(
            AddStack(EffectException("Unknown pixel format " + std::to_string(dst->GetPixelFormat()))));

    const Conf::FrameInfo& srcInfo = *src->GetFrameInfo();
    const Conf::FrameInfo& dstInfo = *dst->GetFrameInfo();
    // The covered rectangle in the target's pixels, end exclusive.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    // Summed in 64 bits, so that a large offset plus the width cannot overflow an int. A source
    // 100 wide at x = -30 over a target 50 wide gives left = 0 and right = min(70, 50) = 50.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + srcInfo.width, dstInfo.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + srcInfo.height, dstInfo.height);
    if (left >= right || top >= bottom)
        return;

    for (int p = 0; p < description->planes; ++p) {
        const ConstPlane from = src->GetPlane(p);
        const Plane to = dst->GetPlane(p);
        if ((description->flags & PixFmtDescription::FLAG_PALETTE) != 0 && p == 1) {
            // The palette is a colour table without a position, so it is copied from its start
            // whatever x and y are.
            CopyPlane(from, to);
            continue;
        }
        const int shiftW = description->GetPlaneShiftW(p);
        const int shiftH = description->GetPlaneShiftH(p);
        const std::int64_t bytes = description->bytesPerPixel[p];
        // Samples of the plane, in the target's grid, then the source's start.
        const std::int64_t toX = ShiftDown(left, shiftW);
        const std::int64_t toY = ShiftDown(top, shiftH);
        // The start is rounded down and the end up, so a chroma sample that the rectangle covers
        // only in part is copied too: pixels 3 to 8 (end exclusive) with shift 1 become samples 1
        // to 4, three columns.
        const std::int64_t columns = ShiftUp(right, shiftW) - toX;
        const std::int64_t rows = ShiftUp(bottom, shiftH) - toY;
        // left - x is how far the clipped rectangle starts inside the source: x = -3 gives 3
        // pixels, which is sample 1 with shift 1.
        const std::int64_t fromX = std::max<std::int64_t>(ShiftDown(left - x, shiftW), 0);
        const std::int64_t fromY = std::max<std::int64_t>(ShiftDown(top - y, shiftH), 0);
        CopyPlane(
            from.MakeSubplane(static_cast<std::uint32_t>(fromX * bytes), static_cast<std::uint32_t>(fromY),
                              static_cast<std::uint32_t>(columns * bytes), static_cast<std::uint32_t>(rows)),
            to.MakeSubplane(static_cast<std::uint32_t>(toX * bytes), static_cast<std::uint32_t>(toY),
                            static_cast<std::uint32_t>(columns * bytes), static_cast<std::uint32_t>(rows)));
    }
}

}  // namespace Proc
}  // namespace Zelbor
