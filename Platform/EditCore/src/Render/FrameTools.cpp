/*
 * Creates, copies, converts and inspects video frames for the render code. Work over rows goes
 * through one band loop on OpenCV's thread pool: GetBandRows picks the band height, ForEachBand
 * hands out the bands, and the frame copy and the alpha scan run on the two. Plane sizes and
 * chroma shifts come from the pixel format description; an unknown format throws where pixels are
 * copied, while the plain queries answer with an empty, zero or false result. Conversions run a
 * runtime effect made for that one call.
 */
#include "Render/FrameTools.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

namespace Zelbor {
namespace DovizIded {
namespace {

// Upper aim for the bytes of a band, and the least rows it gets. The minimum wins: rows of 400000
// bytes would give 2 rows by bytes, and GetBandRows raises that to 8.
constexpr std::uint64_t BAND_BYTES = 1u << 20;
constexpr std::uint32_t MIN_BAND_ROWS = 8;

// For callers that cannot go on without a description: it throws instead of returning null, so the
// reference can be used unchecked.
const Proc::PixFmtDescription& DescriptionOf(const Proc::IDataVideo& frame)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    if (description == nullptr)
        BOOST_THROW_EXCEPTION(AddStack(
            Proc::EffectException("Unknown pixel format " + std::to_string(frame.GetPixelFormat()))));
    return *description;
}

// The byte of a packed pixel that holds alpha, or -1.
int PackedAlphaOffset(int format)
{
    switch (format) {
        case Proc::PIX_FMT_BGRA:
        case Proc::PIX_FMT_RGBA:
            return 3;
        case Proc::PIX_FMT_ARGB:
        case Proc::PIX_FMT_ABGR:
            return 0;
        default:
            return -1;
    }
}

}  // namespace

const int FrameTools::WORKING_FORMAT = Proc::PIX_FMT_BGRA;

// A failed allocation becomes a MemoryException that names the frame size. The byte count it
// reports takes 4 bytes a pixel whatever the format, so it is an estimate; the width is widened
// first so that the product is not formed in 32 bits.
SP<Proc::IDataVideo> FrameTools::CreateFrame(int pixelFormat, const Conf::FrameInfo& info)
{
    try {
        return Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(pixelFormat, &info);
    } catch (const std::bad_alloc&) {
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException(
            "Cannot allocate a frame of " + std::to_string(info.width) + "x" + std::to_string(info.height),
            static_cast<std::size_t>(info.width) * info.height * 4)));
    }
}

// The band height is taken from plane 0, and CopyRows derives the rows of the other planes from
// it. Time and pts are set by hand because CreateFrame is given just the format and the frame
// info.
SP<Proc::IDataVideo> FrameTools::CopyFrame(const Proc::IDataVideo& frame)
{
    SP<Proc::IDataVideo> copy = CreateFrame(frame.GetPixelFormat(), *frame.GetFrameInfo());
    const Proc::ConstPlane first = frame.GetPlane(0);
    ForEachBand(frame.GetFrameInfo()->height, GetBandRows(first.widthBytes, frame.GetFrameInfo()->height),
                [&](std::uint32_t row, std::uint32_t count) { CopyRows(frame, *copy, row, count); });
    copy->SetTime(frame.GetTime());
    copy->SetPts(frame.GetPts());
    return copy;
}

// A matrix over plane 0 without a copy: it does not own the pixels, so the frame must outlive it.
// The channel count is bytes per row over width, so 7680 bytes at width 1920 give CV_8UC4. The
// const_cast is there because cv::Mat takes a writable pointer; a view of a const frame must not
// be written through. No data or zero width gives an empty matrix.
cv::Mat FrameTools::PixelView(const Proc::IDataVideo& frame)
{
    const Proc::ConstPlane plane = frame.GetPlane(0);
    const std::uint32_t width = frame.GetFrameInfo()->width;
    if (plane.data == nullptr || width == 0)
        return cv::Mat();
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(width),
                   CV_8UC(static_cast<int>(plane.widthBytes / width)), const_cast<std::uint8_t*>(plane.data),
                   static_cast<std::size_t>(plane.stride));
}

cv::Mat FrameTools::PixelView(Proc::IDataVideo& frame)
{
    return PixelView(static_cast<const Proc::IDataVideo&>(frame));
}

std::vector<FrameTools::PlaneRows> FrameTools::PlaneLayout(int pixelFormat, std::uint32_t width,
                                                           std::uint32_t height)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(pixelFormat);
    std::vector<PlaneRows> planes;
    if (description == nullptr)
        return planes;
    for (int p = 0; p < description->planes; ++p) {
        // Plane 1 of a palette format is the colour table, not image rows: it is listed as one row
        // of 1024 bytes with no shifts, whatever the frame size.
        if ((description->flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0 && p == 1)
            planes.push_back({p, 256 * 4, 1, 0, 0, true});
        else
            planes.push_back({p, description->GetPlanWidthSize(width, p),
                              description->GetPlaneHeight(height, p), description->GetPlaneShiftW(p),
                              description->GetPlaneShiftH(p), false});
    }
    return planes;
}

// Safe to call for several bands at once as long as their rows do not meet in a subsampled plane,
// which is why first should be even for such formats.
void FrameTools::CopyRows(const Proc::IDataVideo& src, Proc::IDataVideo& dst, std::uint32_t first,
                          std::uint32_t count)
{
    const Proc::PixFmtDescription& description = DescriptionOf(src);
    for (int p = 0; p < description.planes; ++p) {
        const Proc::ConstPlane from = src.GetPlane(p);
        const Proc::Plane to = dst.GetPlane(p);
        if ((description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0 && p == 1) {
            // The table belongs to no band, so the band that starts at row 0 copies it, once for
            // the whole frame.
            if (first == 0)
                std::memcpy(to.data, from.data, std::min(from.widthBytes, to.widthBytes));
            continue;
        }
        const int shift = description.GetPlaneShiftH(p);
        const std::uint32_t begin = first >> shift;
        // The end is rounded up so that an odd last row keeps its chroma: with shift 1, rows 0 to
        // 4 need chroma rows 0 to 2, as (5 + 1) >> 1 is 3. A band starting at odd row 3 would
        // begin at chroma row 1, which the band before it also copies.
        const std::uint32_t end = std::min(from.rows, ((first + count) + (1u << shift) - 1) >> shift);
        const std::uint32_t width = std::min(from.widthBytes, to.widthBytes);
        for (std::uint32_t y = begin; y < end && y < to.rows; ++y)
            std::memcpy(to.GetOffsetPtr(0, y), from.GetOffsetPtr(0, y), width);
    }
}

SP<Proc::IDataVideo> FrameTools::ShareRegion(const Proc::IDataVideo& frame, std::uint32_t x, std::uint32_t y,
                                             std::uint32_t width, std::uint32_t height)
{
    // The region is set on the clone, so the frame passed in keeps its own.
    SP<Proc::IDataVideo> view = frame.Clone(Proc::IDataVideo::ShareData);
    view->SetRegion(x, y, width, height);
    return view;
}

// Returns when all bands are done or given up. body and stop are called from several threads at
// once and must allow that. After a stop it returns normally with bands left out, so a caller that
// passes stop has to ask it again before using the result; an exception from body or stop is
// rethrown here.
void FrameTools::ForEachBand(std::uint32_t rows, std::uint32_t bandRows,
                             const std::function<void(std::uint32_t, std::uint32_t)>& body,
                             const std::function<bool()>& stop)
{
    if (rows == 0)
        return;
    bandRows = std::max(1u, bandRows);
    // Rounded up, so the last band may be short: 1080 rows in bands of 68 make 16 bands, the last
    // with 60 rows.
    const int bands = static_cast<int>((rows + bandRows - 1) / bandRows);
    std::exception_ptr failure;
    std::mutex failureMutex;
    std::atomic<bool> failed{false};
    // Every band is a stripe of its own: the pool's threads take the next band as they finish one, so
    // that a thread that starts late or is held up by other work costs a band, not a share of the frame.
    const double stripes = bands;
    cv::parallel_for_(
        cv::Range(0, bands),
        [&](const cv::Range& range) {
            for (int band = range.start; band < range.end; ++band) {
                // Just a shortcut past work that is no longer wanted, so relaxed order is enough;
                // the exception itself is guarded by the mutex.
                if (failed.load(std::memory_order_relaxed))
                    return;
                try {
                    if (stop && stop()) {
                        failed = true;
                        return;
                    }
                    const std::uint32_t first = static_cast<std::uint32_t>(band) * bandRows;
                    body(first, std::min(bandRows, rows - first));
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    // The first exception is kept, later ones from bands already running are
                    // dropped.
                    if (!failure)
                        failure = std::current_exception();
                    failed = true;
                    return;
                }
            }
        },
        stripes);
    if (failure)
        std::rethrow_exception(failure);
}

// For 1080 rows of 7680 bytes and 8 threads, the byte limit gives 136 rows, two bands a thread
// give 68, and 68 is used. A row size of 0 leaves the thread limit to decide.
std::uint32_t FrameTools::GetBandRows(std::uint64_t rowBytes, std::uint32_t rows)
{
    std::uint64_t band = rowBytes > 0 ? BAND_BYTES / rowBytes : rows;
    // A frame of a few megabytes (a preview of the size the view shows) would make fewer bands than the
    // pool has threads, the last of them short: it is cut into two bands a thread instead.
    const auto spread = static_cast<std::uint64_t>(std::max(cv::getNumThreads(), 1)) * 2;
    band = std::min<std::uint64_t>(band, (rows + spread - 1) / spread);
    band = std::max<std::uint64_t>(band, MIN_BAND_ROWS);
    // Even, so that bands of subsampled formats start on the chroma grid.
    band = (band + 1) & ~std::uint64_t{1};
    // The cap at the frame height can make the result odd, but then a single band covers the frame
    // and no other band starts after it. It is at least 1 even for no rows.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(band, std::max(rows, 1u)));
}

int FrameTools::GetThreadBudget()
{
    return Core::CoreManager::Instance().GetComputingResourceManager().GetMaxResource(
        Core::ComputingResourceManager::CPU);
}

// The effect is made anew for the call and keeps nothing for the next. Process gets the caller's
// pointer by reference and may replace the frame, hence the null test after it.
void FrameTools::RunEffect(const Proc::Settings& settings, SP<Proc::IDataVideo>& frame)
{
    SP<Proc::IOneInputEffectVideo> effect =
        Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            settings.GetClassId(), Proc::ImplNames::DEFAULT, nullptr);
    effect->SetSettings(settings);
    effect->Process(frame);
    if (!frame)
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(settings.GetClassId() + " gave no frame")));
}

// May return the very frame it was given, so the result must not be taken for a copy. With
// pickNearest a frame in one of the listed formats is returned as it is; without it, just the
// first format counts, and a frame in the second one is converted.
SP<Proc::IDataVideo> FrameTools::Convert(const SP<Proc::IDataVideo>& frame, const std::vector<int>& formats,
                                         bool pickNearest, const Proc::Color& pad)
{
    if (!frame || formats.empty())
        return frame;
    const bool listed = std::find(formats.begin(), formats.end(), frame->GetPixelFormat()) != formats.end();
    if (listed && (pickNearest || frame->GetPixelFormat() == formats.front()))
        return frame;
    Proc::SettingsColorspaceConverter settings(formats, pickNearest);
    settings.PadColor = pad;
    // The converter may work in place: it gets a frame of its own.
    SP<Proc::IDataVideo> result = frame->Clone(Proc::IDataVideo::ShareData);
    RunEffect(settings, result);
    return result;
}

SP<Proc::IDataVideo> FrameTools::ToWorkingFormat(const SP<Proc::IDataVideo>& frame)
{
    return Convert(frame, {WORKING_FORMAT}, false, Proc::Color{255, 255, 255, 255});
}

// Counts whole strides, so padding at the row ends is included; abs keeps the sum right for rows
// stored bottom up.
std::uint64_t FrameTools::GetFrameBytes(const Proc::IDataVideo& frame)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    if (description == nullptr)
        return 0;
    std::uint64_t bytes = 0;
    for (int p = 0; p < description->planes; ++p) {
        const Proc::ConstPlane plane = frame.GetPlane(p);
        bytes += static_cast<std::uint64_t>(std::abs(plane.stride)) * plane.rows;
    }
    return bytes;
}

bool FrameTools::HasAlpha(const Proc::IDataVideo& frame)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    return description != nullptr && description->HasAlpha();
}

// Gives 255 for formats without alpha, so such frames read as opaque. Past that test the format is
// known and DescriptionOf does not throw.
std::uint8_t FrameTools::GetMinAlpha(const Proc::IDataVideo& frame)
{
    if (!HasAlpha(frame))
        return 255;
    const int offset = PackedAlphaOffset(frame.GetPixelFormat());
    const Proc::PixFmtDescription& description = DescriptionOf(frame);
    // Packed formats carry alpha in one byte of four; the planar ones in their last plane.
    const int plane = offset >= 0 ? 0 : description.planes - 1;
    const int step = offset >= 0 ? 4 : 1;
    const Proc::ConstPlane pixels = frame.GetPlane(plane);
    std::atomic<int> lowest{255};
    ForEachBand(pixels.rows, GetBandRows(pixels.widthBytes, pixels.rows),
                [&](std::uint32_t first, std::uint32_t count) {
                    int low = 255;
                    // Nothing is lower than 0, so the band ends after the row in which it finds
                    // one.
                    for (std::uint32_t y = first; y < first + count && low > 0; ++y) {
                        const std::uint8_t* row = pixels.GetOffsetPtr(0, y) + std::max(offset, 0);
                        // The row pointer already sits on the alpha byte, so the offset is added
                        // to the bound: two BGRA pixels make 8 bytes, x takes 0 and 4, and bytes 3
                        // and 7 are read.
                        for (std::uint32_t x = 0; x + std::max(offset, 0) < pixels.widthBytes; x += step)
                            low = std::min<int>(low, row[x]);
                    }
                    int seen = lowest.load();
                    // Lowers the shared minimum unless another band got below it. A failed
                    // exchange reloads seen: with low 40 and seen 255, a 20 stored meanwhile fails
                    // the exchange, and 40 < 20 ends the loop.
                    while (low < seen && !lowest.compare_exchange_weak(seen, low)) {
                    }
                });
    return static_cast<std::uint8_t>(lowest.load());
}

// Asks whether the first byte of a lies within plane 0 of b, so a region cut from b counts as
// sharing when it is passed as a. The order of the arguments matters: a region that starts further
// down does not contain the first byte of its whole frame.
bool FrameTools::SharesPixels(const Proc::IDataVideo& a, const Proc::IDataVideo& b)
{
    const Proc::ConstPlane pa = a.GetPlane(0);
    const Proc::ConstPlane pb = b.GetPlane(0);
    if (pa.data == nullptr || pb.data == nullptr)
        return false;
    const std::uint8_t* end = pb.data + static_cast<std::ptrdiff_t>(std::abs(pb.stride)) * pb.rows;
    return pa.data >= pb.data && pa.data < end;
}

}  // namespace DovizIded
}  // namespace Zelbor
