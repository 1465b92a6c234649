/*
 * Works on one-byte-a-pixel masks: makes and copies mask frames, picks, measures, compares and
 * edits their pixels, and traces a region into outlines. Frames are reached through View, whose
 * headers share the frame's memory, so an in-place edit such as Invert or GrowShrink on such a
 * header changes the frame itself. Format and type checks come before the pixels are read and
 * throw on a mismatch, while empty masks mostly take an early way out. Several whole-mask passes
 * are split into bands of rows run through FrameTools; band results meet in an atomic flag or
 * under a local mutex, and no state outlives a call.
 */
#include "Paint/MaskOps.h"

#include "Render/FrameTools.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Runs work over bands of the mask's rows on several threads: a large photo's mask is made or copied when
// a stroke begins, while the user waits.
void InBands(const cv::Mat& mask, const std::function<void(const cv::Range&)>& work)
{
    // The work gets disjoint row ranges, so bands that write just their own rows need no lock. The
    // lambda holds work by reference, which relies on ForEachBand returning after the last band
    // has ended.
    FrameTools::ForEachBand(
        static_cast<std::uint32_t>(mask.rows),
        FrameTools::GetBandRows(static_cast<std::uint64_t>(mask.cols), static_cast<std::uint32_t>(mask.rows)),
        [&work](std::uint32_t first, std::uint32_t count) {
            // cv::Range excludes its end: first 64 and count 32 give rows 64 to 95.
            work(cv::Range(static_cast<int>(first), static_cast<int>(first + count)));
        });
}

// Bounds the cost of the blur in Contours: at level 10 the kernel is 41 pixels wide and the margin
// around the region 22.
constexpr int MAX_SMOOTHING = 10;

void CheckMaskFormat(const Proc::IDataVideo& frame)
{
    if (frame.GetPixelFormat() != Proc::PIX_FMT_GRAY8)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("A mask frame must be GRAY8, not pixel format " +
                                                          std::to_string(frame.GetPixelFormat()))));
}

void CheckMaskMat(const cv::Mat& mask, const char* what)
{
    // An empty matrix passes whatever its type, so callers still have to deal with empty()
    // themselves.
    if (!mask.empty() && mask.type() != CV_8UC1)
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException(std::string(what) + " must have one byte a pixel")));
}

cv::Mat PlaneView(std::uint8_t* data, std::int32_t stride, std::uint32_t width, std::uint32_t rows)
{
    // Frames without pixels become an empty matrix here, which lets the operations test empty()
    // alone instead of plane pointers and sizes.
    if (data == nullptr || width == 0 || rows == 0)
        return cv::Mat();
    // The header borrows the memory and does not keep the frame alive: the frame has to outlive
    // every matrix made from it. The stride is passed on because rows may be padded.
    return cv::Mat(static_cast<int>(rows), static_cast<int>(width), CV_8UC1, data,
                   static_cast<std::size_t>(stride));
}

bool IsByteIndex(int index)
{
    // 0 is refused because it is the value of unmarked pixels; Contours treats an index refused
    // here as switched off.
    return index > 0 && index <= 255;
}

}  // namespace

cv::Mat MaskOps::View(Proc::IDataVideo& frame)
{
    CheckMaskFormat(frame);
    const Proc::Plane plane = frame.GetPlane(0);
    return PlaneView(plane.data, plane.stride, plane.widthBytes, plane.rows);
}

cv::Mat MaskOps::View(const Proc::IDataVideo& frame)
{
    CheckMaskFormat(frame);
    const Proc::ConstPlane plane = frame.GetPlane(0);
    // cv::Mat has no constructor for const data, hence the cast. The constness is lost in the
    // type, so callers must keep to reading.
    return PlaneView(const_cast<std::uint8_t*>(plane.data), plane.stride, plane.widthBytes, plane.rows);
}

SP<Proc::IDataVideo> MaskOps::CreateMask(std::uint32_t width, std::uint32_t height)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<Proc::IDataVideo> mask = FrameTools::CreateFrame(Proc::PIX_FMT_GRAY8, info);
    cv::Mat pixels = View(*mask);
    if (!pixels.empty())
        InBands(pixels,
                [&pixels](const cv::Range& rows) { pixels.rowRange(rows).setTo(cv::Scalar::all(0)); });
    return mask;
}

SP<Proc::IDataVideo> MaskOps::CopyMask(const Proc::IDataVideo& mask)
{
    const cv::Mat from = View(mask);
    // Built from the source's own frame info so that both views have the same size. That matters
    // below: copyTo allocates new memory when the target's size or type differs, and the pixels
    // would then miss the frame.
    SP<Proc::IDataVideo> copy = FrameTools::CreateFrame(Proc::PIX_FMT_GRAY8, *mask.GetFrameInfo());
    cv::Mat to = View(*copy);
    if (!from.empty())
        InBands(from, [&](const cv::Range& rows) { from.rowRange(rows).copyTo(to.rowRange(rows)); });
    // The time stamps are carried over by hand, beside the frame info given at creation.
    copy->SetTime(mask.GetTime());
    copy->SetPts(mask.GetPts());
    return copy;
}

SP<Proc::IDataVideo> MaskOps::FromMat(const cv::Mat& mask)
{
    CheckMaskMat(mask, "A mask");
    SP<Proc::IDataVideo> frame =
        CreateMask(static_cast<std::uint32_t>(mask.cols), static_cast<std::uint32_t>(mask.rows));
    // This view has the size and type of the source, so copyTo fills the frame's memory instead of
    // allocating its own.
    cv::Mat to = View(*frame);
    if (!mask.empty())
        mask.copyTo(to);
    return frame;
}

cv::Mat MaskOps::SelectionTable(const std::vector<int>& indices)
{
    cv::Mat table(1, 256, CV_8UC1, cv::Scalar::all(0));
    std::uint8_t* entries = table.ptr<std::uint8_t>(0);
    // Entry 0 stays 0 for an empty list, so unmarked pixels are left out. A list that names 0 does
    // choose them.
    if (indices.empty()) {
        std::fill(entries + 1, entries + 256, std::uint8_t{255});
        return table;
    }
    // Indices outside a byte are skipped. A list holding nothing else, such as {300}, therefore
    // chooses nothing, unlike the empty list, which chooses all of 1 to 255.
    for (const int index : indices)
        if (index >= 0 && index <= 255)
            entries[index] = 255;
    return table;
}

cv::Mat MaskOps::Select(const cv::Mat& mask, const std::vector<int>& indices)
{
    CheckMaskMat(mask, "A mask");
    if (mask.empty())
        return cv::Mat();
    cv::Mat selected;
    // One table look-up a pixel, whatever the length of the list. With {1, 3} the pixels 0 1 2 3
    // become 0 255 0 255. The result is a new matrix; the mask stays as it was.
    cv::LUT(mask, SelectionTable(indices), selected);
    return selected;
}

bool MaskOps::HasMarks(const cv::Mat& mask, const std::vector<int>& indices)
{
    CheckMaskMat(mask, "A mask");
    if (mask.empty())
        return false;
    const cv::Mat table = SelectionTable(indices);
    const std::uint8_t* entries = table.ptr<std::uint8_t>(0);
    // Bands in parallel; each stops once any band has found a mark.
    std::atomic<bool> found{false};
    FrameTools::ForEachBand(
        static_cast<std::uint32_t>(mask.rows),
        FrameTools::GetBandRows(static_cast<std::uint64_t>(mask.cols), static_cast<std::uint32_t>(mask.rows)),
        [&](std::uint32_t first, std::uint32_t count) {
            // Relaxed order is enough, since the flag guards no other data: a band that sees it
            // late merely scans another row.
            for (std::uint32_t y = first; y < first + count && !found.load(std::memory_order_relaxed); ++y) {
                const std::uint8_t* row = mask.ptr<std::uint8_t>(static_cast<int>(y));
                for (int x = 0; x < mask.cols; ++x) {
                    if (entries[row[x]] != 0) {
                        found = true;
                        return;
                    }
                }
            }
        });
    return found.load();
}

std::bitset<256> MaskOps::Values(const cv::Mat& mask)
{
    CheckMaskMat(mask, "A mask");
    std::bitset<256> values;
    if (mask.empty())
        return values;
    std::mutex merging;
    FrameTools::ForEachBand(
        static_cast<std::uint32_t>(mask.rows),
        FrameTools::GetBandRows(static_cast<std::uint64_t>(mask.cols), static_cast<std::uint32_t>(mask.rows)),
        [&](std::uint32_t first, std::uint32_t count) {
            // Each band notes values in its own array and takes the lock once at its end, so the
            // pixel loop runs without locking.
            bool seen[256] = {};
            for (std::uint32_t y = first; y < first + count; ++y) {
                const std::uint8_t* row = mask.ptr<std::uint8_t>(static_cast<int>(y));
                for (int x = 0; x < mask.cols; ++x)
                    seen[row[x]] = true;
            }
            std::lock_guard<std::mutex> lock(merging);
            for (int value = 0; value < 256; ++value)
                if (seen[value])
                    values.set(static_cast<std::size_t>(value));
        });
    return values;
}

bool MaskOps::HasMarks(const std::bitset<256>& values, const std::vector<int>& indices)
{
    // The shift drops bit 0, the unmarked value: a set of {0} gives false, a set of {0, 7} leaves
    // bit 6 and gives true.
    if (indices.empty())
        return (values >> 1).any();
    for (const int index : indices)
        if (index >= 0 && index <= 255 && values.test(static_cast<std::size_t>(index)))
            return true;
    return false;
}

MaskInfo MaskOps::BoundingBox(const cv::Mat& mask)
{
    CheckMaskMat(mask, "A mask");
    if (mask.empty())
        return MaskInfo();
    // The largest value of every row and of every column.
    cv::Mat rows;
    cv::Mat columns;
    cv::reduce(mask, rows, 1, cv::REDUCE_MAX);
    cv::reduce(mask, columns, 0, cv::REDUCE_MAX);
    // Takes the column of row maxima as well as the row of column maxima, by reshaping either to a
    // single row. Maxima 0 0 9 0 255 0 give the range 2 to 4; a line of zeros gives -1 to -1.
    const auto firstLast = [](const cv::Mat& line) {
        const cv::Mat flat = line.reshape(1, 1);
        const std::uint8_t* values = flat.ptr<std::uint8_t>(0);
        int first = -1;
        int last = -1;
        for (int i = 0; i < flat.cols; ++i) {
            if (values[i] != 0) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        return MaskInfo::Range(first, last);
    };
    const MaskInfo::Range yRange = firstLast(rows);
    // Testing one axis is enough: a non-zero pixel shows up in both its row's and its column's
    // maximum.
    if (yRange.first < 0)
        return MaskInfo();
    return MaskInfo(firstLast(columns), yRange);
}

MaskInfo::MaskInfoEx MaskOps::SelectionRecord(const SP<Proc::IDataVideo>& mask)
{
    MaskInfo::MaskInfoEx record;
    if (mask) {
        const MaskInfo box = BoundingBox(View(*mask));
        record.SetXRange(box.GetXRange());
        record.SetYRange(box.GetYRange());
    }
    record.SetMask(mask);
    return record;
}

MaskInfo::MaskInfoEx MaskOps::SelectionRecord(const SP<Proc::IDataVideo>& mask, const cv::Rect& box)
{
    MaskInfo::MaskInfoEx record;
    // cv::Rect excludes its right and bottom, the record's ranges include both ends, hence the -1:
    // x 10 with width 5 becomes 10 to 14. The box is taken on trust and not compared with the
    // mask.
    if (mask && !box.empty()) {
        record.SetXRange({box.x, box.x + box.width - 1});
        record.SetYRange({box.y, box.y + box.height - 1});
    }
    record.SetMask(mask);
    return record;
}

void MaskOps::Invert(cv::Mat& mask)
{
    CheckMaskMat(mask, "A mask");
    // Comparing with 0 yields 255 for equal and 0 otherwise, written in place. Index marks and
    // partial coverage are lost: a pixel of 3 becomes 0, and 255 after a second call.
    if (!mask.empty())
        cv::compare(mask, cv::Scalar::all(0), mask, cv::CMP_EQ);
}

void MaskOps::GrowShrink(cv::Mat& mask, int direction)
{
    CheckMaskMat(mask, "A mask");
    if (mask.empty() || (direction != 1 && direction != -1))
        return;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    // Taken before the mask changes, and used by both directions: 255 where the mask is 0.
    const cv::Mat unmarked = mask == 0;
    if (direction > 0) {
        // Marked pixels keep their values; an unmarked pixel takes the largest around it.
        cv::Mat grown;
        cv::dilate(mask, grown, kernel);
        // Copied only where the mask was 0: an unmarked pixel between 2 and 4 becomes 4, while a
        // pixel of 1 beside a 200 keeps its 1. Dilating straight into the mask would overwrite
        // such lower marks.
        grown.copyTo(mask, unmarked);
    } else {
        // Every pixel with an unmarked neighbour; the outside of the image counts as marked.
        cv::Mat nearUnmarked;
        // This image is inverted, so the constant 0 beyond the border means marked. A fully marked
        // mask thus stays whole, and an area touching the image's edge is not eaten away from that
        // side.
        cv::dilate(unmarked, nearUnmarked, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
                   cv::Scalar::all(0));
        mask.setTo(cv::Scalar::all(0), nearUnmarked);
    }
}

bool MaskOps::CoversAll(const cv::Mat& mask)
{
    CheckMaskMat(mask, "A mask");
    return !mask.empty() && cv::countNonZero(mask) == static_cast<int>(mask.total());
}

int MaskOps::StateIndex(const cv::Mat& mask)
{
    CheckMaskMat(mask, "A mask");
    // 64-bit FNV-1a over the size and the rows, eight bytes at a time (the row's tail byte by byte).
    constexpr std::uint64_t PRIME = 1099511628211ull;
    // The size is mixed in ahead of the pixels so that masks of equal bytes but different shape
    // start apart. Rows are read through their own pointers up to cols, which keeps stride padding
    // out of the number. A row of 19 pixels is mixed as two words and three single bytes.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * PRIME; };
    mix(static_cast<std::uint64_t>(mask.cols));
    mix(static_cast<std::uint64_t>(mask.rows));
    for (int y = 0; y < mask.rows; ++y) {
        const std::uint8_t* row = mask.ptr<std::uint8_t>(y);
        int x = 0;
        for (; x + 8 <= mask.cols; x += 8) {
            std::uint64_t word = 0;
            // memcpy, because a row's address need not be aligned for a 64-bit read.
            std::memcpy(&word, row + x, sizeof(word));
            mix(word);
        }
        for (; x < mask.cols; ++x)
            mix(row[x]);
    }
    // Folds the high half into the low one before the remainder is taken. The remainder lies in 0
    // to 2147483646, so adding 1 gives 1 to 2147483647, which fits an int and is never 0.
    hash ^= hash >> 32;
    return static_cast<int>(hash % static_cast<std::uint64_t>(std::numeric_limits<int>::max())) + 1;
}

bool MaskOps::Equal(const cv::Mat& a, const cv::Mat& b)
{
    CheckMaskMat(a, "A mask");
    CheckMaskMat(b, "A mask");
    // Has to come first, as OpenCV's element-wise comparison throws on matrices of different
    // sizes. Two empty masks count as equal.
    if (a.size() != b.size())
        return false;
    return a.empty() || cv::countNonZero(a != b) == 0;
}

IMaskContours::Contours MaskOps::Contours(const cv::Mat& selected, const cv::Mat& values, int smoothing,
                                          int foregroundIndex, int backgroundIndex)
{
    CheckMaskMat(selected, "A selected area");
    CheckMaskMat(values, "A mask");
    if (!selected.empty() && !values.empty() && selected.size() != values.size())
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The area and its mask differ in size")));
    // Either input may be missing. Without selected, the region consists of the foreground pixels
    // of values alone.
    const cv::Size size = !selected.empty() ? selected.size() : values.size();
    if (size.empty())
        return {};

    // The region in one pass over bands of rows: selected pixels, the foreground index added and the
    // background index taken out; with the box it covers.
    cv::Mat region(size, CV_8UC1);
    std::mutex boxMutex;
    // An inverted box as the start: the first min and max replace it, and right staying at -1
    // means that nothing was found.
    int left = size.width;
    int right = -1;
    int top = size.height;
    int bottom = -1;
    const int foreground = !values.empty() && IsByteIndex(foregroundIndex) ? foregroundIndex : -1;
    const int background = !values.empty() && IsByteIndex(backgroundIndex) ? backgroundIndex : -1;
    FrameTools::ForEachBand(
        static_cast<std::uint32_t>(size.height),
        FrameTools::GetBandRows(static_cast<std::uint64_t>(size.width),
                                static_cast<std::uint32_t>(size.height)),
        [&](std::uint32_t first, std::uint32_t count) {
            int bandLeft = size.width;
            int bandRight = -1;
            int bandTop = size.height;
            int bandBottom = -1;
            // Stands in for a missing input, so the pixel loop reads zeros and needs no case for
            // it.
            const std::vector<std::uint8_t> none(static_cast<std::size_t>(size.width), 0);
            for (std::uint32_t y = first; y < first + count; ++y) {
                const int row = static_cast<int>(y);
                const std::uint8_t* in = selected.empty() ? none.data() : selected.ptr<std::uint8_t>(row);
                const std::uint8_t* value = values.empty() ? none.data() : values.ptr<std::uint8_t>(row);
                std::uint8_t* out = region.ptr<std::uint8_t>(row);
                // Branch-free, so that the compiler vectorises it; the row's ends are looked for only
                // in rows that hold any of the region.
                std::uint8_t any = 0;
                const std::uint8_t fg = static_cast<std::uint8_t>(foreground < 0 ? 0 : foreground);
                const std::uint8_t bg = static_cast<std::uint8_t>(background < 0 ? 0 : background);
                // A switched-off index is stored as 0 and would match all unmarked pixels; these
                // masks cancel that match.
                const std::uint8_t useFg = foreground < 0 ? 0 : 255;
                const std::uint8_t useBg = background < 0 ? 0 : 255;
                for (int x = 0; x < size.width; ++x) {
                    // Negating a true comparison gives -1, which is 255 as a byte. The background
                    // wins: a selected pixel with value 3 and background 3 has picked 255 and
                    // removed 255, so next is 0, even if the foreground index is 3 too.
                    const std::uint8_t picked = static_cast<std::uint8_t>(-(in[x] != 0));
                    const std::uint8_t v = value[x];
                    const std::uint8_t added = static_cast<std::uint8_t>(-(v == fg)) & useFg;
                    const std::uint8_t removed = static_cast<std::uint8_t>(-(v == bg)) & useBg;
                    const std::uint8_t next = static_cast<std::uint8_t>((picked | added) & ~removed);
                    out[x] = next;
                    any |= next;
                }
                int rowLeft = size.width;
                int rowRight = -1;
                // A non-zero any guarantees a set pixel in the row, so both searches stop inside
                // it without a bounds test.
                if (any != 0) {
                    rowLeft = 0;
                    while (out[rowLeft] == 0)
                        ++rowLeft;
                    rowRight = size.width - 1;
                    while (out[rowRight] == 0)
                        --rowRight;
                }
                if (rowRight >= 0) {
                    bandLeft = std::min(bandLeft, rowLeft);
                    bandRight = std::max(bandRight, rowRight);
                    bandTop = std::min(bandTop, row);
                    // Rows are visited in rising order, so the latest row with pixels is the
                    // lowest one.
                    bandBottom = row;
                }
            }
            if (bandRight < 0)
                return;
            std::lock_guard<std::mutex> lock(boxMutex);
            left = std::min(left, bandLeft);
            right = std::max(right, bandRight);
            top = std::min(top, bandTop);
            bottom = std::max(bottom, bandBottom);
        });
    if (right < 0)
        return {};
    // The blur and the outlines need the region's box only, widened by the blur's reach and a clear pixel:
    // the rest of the region is empty and stays so.
    smoothing = std::clamp(smoothing, 0, MAX_SMOOTHING);
    // The kernel is 4 * smoothing + 1 wide and reaches 2 * smoothing to each side. Level 3 gives
    // width 13, reach 6 and margin 8.
    const int margin = 2 * smoothing + 2;
    // The second corner is exclusive, hence the + 1. With an image width of 100, right 95 and
    // margin 8, the box ends at min(100, 104) = 100.
    const cv::Rect box(
        cv::Point(std::max(0, left - margin), std::max(0, top - margin)),
        cv::Point(std::min(size.width, right + margin + 1), std::min(size.height, bottom + margin + 1)));
    // A header into region, not a copy: the blur and threshold below write into region's own
    // pixels, which are not needed afterwards.
    cv::Mat area = region(box);

    if (smoothing > 0) {
        // A blur of the region cut at half its height: the half level stays on straight edges, corners
        // round off and lone dots and thin slivers go.
        cv::GaussianBlur(area, area, cv::Size(4 * smoothing + 1, 4 * smoothing + 1), smoothing, smoothing,
                         cv::BORDER_REPLICATE);
        // 255 / 2 lies between 127 and 128, and the threshold keeps values above 127, so 128 and
        // up become 255 and the rest 0.
        cv::threshold(area, area, 127, 255, cv::THRESH_BINARY);
    }

    std::vector<std::vector<cv::Point>> found;
    std::vector<cv::Vec4i> hierarchy;
    // The offset box.tl() turns points of the cut-out into image coordinates. Straight runs are
    // reduced to their end points, so a filled upright rectangle gives four. The hierarchy telling
    // holes from outer outlines is not passed on to the caller.
    cv::findContours(area, found, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE, box.tl());
    IMaskContours::Contours contours;
    contours.reserve(found.size());
    for (const std::vector<cv::Point>& outline : found) {
        IMaskContours::Contour contour;
        contour.reserve(outline.size());
        for (const cv::Point& point : outline)
            contour.emplace_back(point.x, point.y);
        contours.push_back(std::move(contour));
    }
    return contours;
}

void MaskOps::DrawLassos(cv::Mat& mask, const std::vector<LassoInfoDetails::Lasso>& lassos,
                         std::uint8_t value)
{
    CheckMaskMat(mask, "mask");
    for (const LassoInfoDetails::Lasso& lasso : lassos) {
        if (lasso.points.size() < 3)
            continue;
        std::vector<cv::Point> outline;
        outline.reserve(lasso.points.size());
        for (const LassoInfoDetails::Point& point : lasso.points)
            outline.emplace_back(point.x, point.y);
        // A subtracting outline writes 0 and restores nothing: it also clears marks that were in
        // the mask before the first lasso.
        const cv::Scalar colour(lasso.minus ? 0 : value);
        cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{outline}, colour);
        // Closes the outline from its last point to its first and draws it in the same value, so
        // boundary pixels follow the inside for adding and subtracting outlines alike.
        cv::polylines(mask, outline, true, colour);
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
