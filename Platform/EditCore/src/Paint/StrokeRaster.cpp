#include "Paint/StrokeRaster.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Proc::SettingsEffectMorphology;

constexpr int OBJECT_SEARCH_ITERATIONS = 3;
// The colour models of the object search have this many components and need as many samples each.
constexpr int OBJECT_SEARCH_MIN_SAMPLES = 5;
constexpr std::uint64_t OBJECT_SEARCH_SEED = 0x5EED;

void Require(bool condition, const std::string& what)
{
    if (!condition)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("StrokeRaster: " + what)));
}

void RequireMask(const cv::Mat& mask)
{
    Require(mask.type() == CV_8UC1, "the selection mask must have one byte a pixel");
}

// The image as BGR: a BGR image as it is, a BGRA one converted.
cv::Mat ToBgr(const cv::Mat& image)
{
    Require(image.type() == CV_8UC3 || image.type() == CV_8UC4, "the image must be BGR or BGRA");
    if (image.type() == CV_8UC3)
        return image;
    cv::Mat bgr;
    cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

int Clamp(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

// The rectangle [left, right] x [top, bottom] (inclusive, in 64 bits so that far points do not overflow)
// clipped to size.
cv::Rect ClipBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, cv::Size size)
{
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, size.width - 1);
    bottom = std::min<std::int64_t>(bottom, size.height - 1);
    if (left > right || top > bottom)
        return cv::Rect();
    return cv::Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                    static_cast<int>(bottom - top + 1));
}

cv::Rect Union(const cv::Rect& a, const cv::Rect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a | b;
}

// Collects the bounds of the changed pixels.
class ChangedBounds
{
public:
    void Add(int x, int y)
    {
        m_left = std::min(m_left, x);
        m_right = std::max(m_right, x);
        m_top = std::min(m_top, y);
        m_bottom = std::max(m_bottom, y);
    }
    cv::Rect Get() const
    {
        if (m_left > m_right)
            return cv::Rect();
        return cv::Rect(m_left, m_top, m_right - m_left + 1, m_bottom - m_top + 1);
    }

private:
    int m_left = std::numeric_limits<int>::max();
    int m_right = std::numeric_limits<int>::min();
    int m_top = std::numeric_limits<int>::max();
    int m_bottom = std::numeric_limits<int>::min();
};

// The coverage of a round dab at a distance from its centre: the opacity inside the hard core, then a
// smooth step down to 0 at the rim.
class DabProfile
{
public:
    explicit DabProfile(const SettingsBrush& brush)
        : m_radius(brush.GetSize() / 2.0),
          m_core(m_radius * (100 - Clamp(brush.GetSoftness(), 0, 100)) / 100.0),
          m_opacity(Clamp(brush.GetOpacity(), 0, 255))
    {
    }

    // The pixels of a dab centred at centre, clipped to size.
    cv::Rect Box(cv::Point centre, cv::Size size) const
    {
        const auto reach = static_cast<std::int64_t>(std::floor(m_radius));
        return ClipBox(std::int64_t{centre.x} - reach, std::int64_t{centre.y} - reach,
                       std::int64_t{centre.x} + reach, std::int64_t{centre.y} + reach, size);
    }

    // 0 to 255 at the distance whose square is squared.
    int Coverage(double squared) const
    {
        if (squared > m_radius * m_radius)
            return 0;
        const double distance = std::sqrt(squared);
        if (distance <= m_core)
            return m_opacity;
        const double t = (distance - m_core) / (m_radius - m_core);
        const double falloff = 1.0 - t * t * (3.0 - 2.0 * t);
        return static_cast<int>(std::lround(m_opacity * falloff));
    }

private:
    double m_radius;
    double m_core;
    int m_opacity;
};

// A plain selection's bytes lie above the index marks (1 to 4), which select fully wherever they are: a
// coverage that would fall among them (the faint rim of a soft dab, an opacity under 2 %) is lifted to the
// least plain byte when painted, and an erased value that sinks among them becomes 0.
constexpr int LEAST_PLAIN = BrushConstants::INDEX_SELECT_REFINE_EDGE + 1;

int PaintedPlain(int coverage)
{
    return coverage <= 0 ? 0 : std::max(coverage, LEAST_PLAIN);
}

int ErasedPlain(int value)
{
    return value < LEAST_PLAIN ? 0 : value;
}

double SquaredDistance(int x, int y, cv::Point centre)
{
    const double dx = static_cast<double>(x) - centre.x;
    const double dy = static_cast<double>(y) - centre.y;
    return dx * dx + dy * dy;
}

// Writes a filled shape (non-zero pixels of shape, placed at origin in mask) into the mask: erasing
// clears the pixels, an index is written as it is, a plain selection keeps the larger of the pixel and
// the opacity.
cv::Rect FillShape(cv::Mat& mask, const cv::Mat& shape, cv::Point origin, const SettingsBrush& brush,
                   std::uint8_t value, bool erase)
{
    std::uint8_t written = value;
    const bool plain = value == SettingsBrush::PLAIN_SELECTION && !erase;
    if (erase)
        written = 0;
    else if (plain)
        written = static_cast<std::uint8_t>(PaintedPlain(Clamp(brush.GetOpacity(), 0, 255)));
    ChangedBounds changed;
    for (int y = 0; y < shape.rows; ++y) {
        const std::uint8_t* inside = shape.ptr<std::uint8_t>(y);
        std::uint8_t* row = mask.ptr<std::uint8_t>(origin.y + y) + origin.x;
        for (int x = 0; x < shape.cols; ++x) {
            if (inside[x] == 0)
                continue;
            const std::uint8_t next = plain ? std::max(row[x], written) : written;
            if (next != row[x]) {
                row[x] = next;
                changed.Add(origin.x + x, origin.y + y);
            }
        }
    }
    return changed.Get();
}

// The morphology of the wand's clean-up in place on a region (0 or 255), as the runtime's morphology
// effect maps the settings: a kernel of 2 Size + 1 pixels a side, at least one iteration, nothing
// growing in from outside and nothing eroded from there.
void CleanUp(cv::Mat& region, const SettingsEffectMorphology& cleanup, cv::Size imageSize)
{
    int operation = cv::MORPH_ERODE;
    switch (cleanup.Operation) {
        case SettingsEffectMorphology::OPERATION_NONE:
            return;
        case SettingsEffectMorphology::OPERATION_ERODE:
            operation = cv::MORPH_ERODE;
            break;
        case SettingsEffectMorphology::OPERATION_DILATE:
            operation = cv::MORPH_DILATE;
            break;
        case SettingsEffectMorphology::OPERATION_OPEN:
            operation = cv::MORPH_OPEN;
            break;
        case SettingsEffectMorphology::OPERATION_CLOSE:
            operation = cv::MORPH_CLOSE;
            break;
        default:
            Require(false,
                    "unknown morphology operation " + std::to_string(static_cast<int>(cleanup.Operation)));
    }
    int shape = cv::MORPH_RECT;
    switch (cleanup.Kernel) {
        case SettingsEffectMorphology::KERNEL_RECT:
            break;
        case SettingsEffectMorphology::KERNEL_CROSS:
            shape = cv::MORPH_CROSS;
            break;
        case SettingsEffectMorphology::KERNEL_ELLIPSE:
            shape = cv::MORPH_ELLIPSE;
            break;
        default:
            Require(false, "unknown morphology kernel " + std::to_string(static_cast<int>(cleanup.Kernel)));
    }
    const int size = std::min(cleanup.Size, std::max({imageSize.width, imageSize.height, 1}));
    if (size <= 0)
        return;
    const cv::Mat kernel = cv::getStructuringElement(shape, cv::Size(2 * size + 1, 2 * size + 1));
    cv::morphologyEx(region, region, operation, kernel, cv::Point(-1, -1), std::max(1, cleanup.Iterations),
                     cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
}

// How far the clean-up can reach from the filled area: growing by Size per iteration, then shrinking back
// (closing), plus a pixel.
std::int64_t CleanUpReach(const SettingsEffectMorphology& cleanup)
{
    if (cleanup.Operation == SettingsEffectMorphology::OPERATION_NONE || cleanup.Size <= 0)
        return 0;
    return 2 * std::int64_t{cleanup.Size} * std::max(1, cleanup.Iterations) + 1;
}

// The small column (or row) each of the mask's columns falls in, for a reduction from count to small.
std::vector<int> SmallIndices(int count, int small)
{
    std::vector<int> indices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        indices[std::size_t(i)] =
            std::min(small - 1, static_cast<int>(static_cast<std::int64_t>(i) * small / count));
    return indices;
}

// Sets the unmarked and found pixels of the mask from object, a mat of the mask's size or smaller whose
// pixel at the scaled position (nearest) is read (non-zero: found, else unmarked); other values stay.
// Answers whether a pixel changed. The values and the box of the non-zero pixels are gathered in the same
// pass into summary (when given): the mask of a large photo is gone over once while the user waits.
bool WriteFound(cv::Mat& mask, const cv::Mat* object, StrokeRaster::MaskSummary* summary)
{
    const std::vector<int> columns = SmallIndices(mask.cols, object ? object->cols : 1);
    const std::vector<int> rows = SmallIndices(mask.rows, object ? object->rows : 1);
    // Rows are written in bands on several threads.
    std::atomic<bool> changed{false};
    std::mutex merging;
    std::bitset<256> values;
    int left = mask.cols;
    int right = -1;
    int top = mask.rows;
    int bottom = -1;
    cv::parallel_for_(cv::Range(0, mask.rows), [&](const cv::Range& band) {
        bool bandChanged = false;
        bool seen[256] = {};
        int bandLeft = mask.cols;
        int bandRight = -1;
        int bandTop = mask.rows;
        int bandBottom = -1;
        for (int y = band.start; y < band.end; ++y) {
            std::uint8_t* row = mask.ptr<std::uint8_t>(y);
            const std::uint8_t* found = object ? object->ptr<std::uint8_t>(rows[std::size_t(y)]) : nullptr;
            int first = -1;
            int last = -1;
            for (int x = 0; x < mask.cols; ++x) {
                std::uint8_t value = row[x];
                if (value == 0 || value == BrushConstants::INDEX_SELECT_FOUND) {
                    const std::uint8_t next =
                        found && found[columns[std::size_t(x)]] ? BrushConstants::INDEX_SELECT_FOUND : 0;
                    if (next != value) {
                        row[x] = next;
                        value = next;
                        bandChanged = true;
                    }
                }
                seen[value] = true;
                if (value != 0) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
            if (first >= 0) {
                bandLeft = std::min(bandLeft, first);
                bandRight = std::max(bandRight, last);
                bandTop = std::min(bandTop, y);
                bandBottom = std::max(bandBottom, y);
            }
        }
        if (bandChanged)
            changed = true;
        if (!summary)
            return;
        std::lock_guard<std::mutex> lock(merging);
        for (int value = 0; value < 256; ++value)
            if (seen[value])
                values.set(static_cast<std::size_t>(value));
        left = std::min(left, bandLeft);
        right = std::max(right, bandRight);
        top = std::min(top, bandTop);
        bottom = std::max(bottom, bandBottom);
    });
    if (summary) {
        summary->values = values;
        summary->box = right < 0 ? cv::Rect() : cv::Rect(left, top, right - left + 1, bottom - top + 1);
    }
    return changed;
}

}  // namespace

cv::Rect StrokeRaster::Dab(cv::Mat& mask, cv::Point centre, const SettingsBrush& brush, std::uint8_t value,
                           bool erase)
{
    RequireMask(mask);
    const DabProfile profile(brush);
    const cv::Rect box = profile.Box(centre, mask.size());
    const bool plain = value == SettingsBrush::PLAIN_SELECTION;
    ChangedBounds changed;
    for (int y = box.y; y < box.y + box.height; ++y) {
        std::uint8_t* row = mask.ptr<std::uint8_t>(y);
        for (int x = box.x; x < box.x + box.width; ++x) {
            const int coverage = profile.Coverage(SquaredDistance(x, y, centre));
            if (coverage == 0)
                continue;
            const int old = row[x];
            int next = old;
            // Index marks are hard: a plain eraser clears them where it covers half or more, so that a
            // partial erase never turns one index into another.
            const bool indexMark = old > 0 && old <= BrushConstants::INDEX_SELECT_REFINE_EDGE;
            if (plain && erase && indexMark)
                next = coverage >= 128 ? 0 : old;
            else if (plain)
                next = erase ? ErasedPlain((old * (255 - coverage) + 127) / 255)
                             : std::max(old, PaintedPlain(coverage));
            else if (coverage >= 128)
                next = erase ? 0 : value;
            if (next != old) {
                row[x] = static_cast<std::uint8_t>(next);
                changed.Add(x, y);
            }
        }
    }
    return changed.Get();
}

cv::Rect StrokeRaster::Line(cv::Mat& mask, cv::Point from, cv::Point to, const SettingsBrush& brush,
                            std::uint8_t value, bool erase)
{
    RequireMask(mask);
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double spacing = std::max(1u, brush.GetSize() / 4);
    const auto steps = static_cast<std::int64_t>(std::ceil(std::hypot(dx, dy) / spacing));
    cv::Rect changed;
    for (std::int64_t i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        const cv::Point point(static_cast<int>(std::lround(from.x + dx * t)),
                              static_cast<int>(std::lround(from.y + dy * t)));
        changed = Union(changed, Dab(mask, point, brush, value, erase));
    }
    return changed;
}

cv::Rect StrokeRaster::Polygon(cv::Mat& mask, const std::vector<cv::Point>& points,
                               const SettingsBrush& brush, std::uint8_t value, bool erase)
{
    RequireMask(mask);
    if (points.size() < 3)
        return cv::Rect();
    const cv::Rect bounds = cv::boundingRect(points);
    const cv::Rect box = ClipBox(bounds.x, bounds.y, std::int64_t{bounds.x} + bounds.width - 1,
                                 std::int64_t{bounds.y} + bounds.height - 1, mask.size());
    if (box.empty())
        return cv::Rect();
    std::vector<std::vector<cv::Point>> outline(1);
    outline[0].reserve(points.size());
    for (const cv::Point& point : points)
        outline[0].emplace_back(point.x - box.x, point.y - box.y);
    cv::Mat shape = cv::Mat::zeros(box.size(), CV_8UC1);
    cv::fillPoly(shape, outline, cv::Scalar(255), cv::LINE_8);
    cv::polylines(shape, outline, true, cv::Scalar(255), 1, cv::LINE_8);
    return FillShape(mask, shape, box.tl(), brush, value, erase);
}

cv::Rect StrokeRaster::RoundedRectangle(cv::Mat& mask, cv::Point corner1, cv::Point corner2,
                                        int radiusPercent, const SettingsBrush& brush, std::uint8_t value,
                                        bool erase)
{
    RequireMask(mask);
    const std::int64_t left = std::min(corner1.x, corner2.x);
    const std::int64_t right = std::max(corner1.x, corner2.x);
    const std::int64_t top = std::min(corner1.y, corner2.y);
    const std::int64_t bottom = std::max(corner1.y, corner2.y);
    const cv::Rect box = ClipBox(left, top, right, bottom, mask.size());
    if (box.empty())
        return cv::Rect();
    // Pixel centres lie on whole coordinates: the rectangle's outer edges are half a pixel outside its
    // border pixels, and a row's span ends where the corner circle of radius r crosses it.
    const double shorter = static_cast<double>(std::min(right - left, bottom - top) + 1);
    const double radius = shorter * 0.5 * Clamp(radiusPercent, 0, 100) / 100.0;
    const double innerLeft = left - 0.5 + radius;
    const double innerRight = right + 0.5 - radius;
    const double innerTop = top - 0.5 + radius;
    const double innerBottom = bottom + 0.5 - radius;
    cv::Mat shape = cv::Mat::zeros(box.size(), CV_8UC1);
    for (int y = box.y; y < box.y + box.height; ++y) {
        const double outside = std::max({0.0, innerTop - y, y - innerBottom});
        if (outside > radius)
            continue;
        const double half = std::sqrt(radius * radius - outside * outside);
        const double first = std::max<double>(std::ceil(innerLeft - half), box.x);
        const double last = std::min<double>(std::floor(innerRight + half), box.x + box.width - 1);
        if (first > last)
            continue;
        shape.row(y - box.y)
            .colRange(static_cast<int>(first) - box.x, static_cast<int>(last) - box.x + 1)
            .setTo(cv::Scalar(255));
    }
    return FillShape(mask, shape, box.tl(), brush, value, erase);
}

cv::Rect StrokeRaster::Wand(const cv::Mat& image, cv::Mat& mask, cv::Point seed, int tolerance,
                            const Proc::SettingsEffectMorphology& cleanup, int connectivity,
                            const SettingsBrush& brush, std::uint8_t value, bool erase)
{
    RequireMask(mask);
    const cv::Mat bgr = ToBgr(image);
    Require(mask.size() == image.size(), "the selection mask and the image differ in size");
    if (!cv::Rect(cv::Point(), image.size()).contains(seed))
        return cv::Rect();
    const double range = Clamp(tolerance, 0, 255);
    const int flags =
        (connectivity == 4 ? 4 : 8) | (255 << 8) | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY;
    cv::Mat filled = cv::Mat::zeros(image.rows + 2, image.cols + 2, CV_8UC1);
    cv::Rect bounds;
    cv::floodFill(bgr, filled, seed, cv::Scalar(), &bounds, cv::Scalar::all(range), cv::Scalar::all(range),
                  flags);
    // The clean-up works near the filled area only: far enough out that its result is the same as on the
    // whole image.
    const std::int64_t reach = CleanUpReach(cleanup);
    const cv::Rect box =
        ClipBox(bounds.x - reach, bounds.y - reach, std::int64_t{bounds.x} + bounds.width - 1 + reach,
                std::int64_t{bounds.y} + bounds.height - 1 + reach, image.size());
    cv::Mat region = filled(box + cv::Point(1, 1)).clone();
    CleanUp(region, cleanup, image.size());
    return FillShape(mask, region, box.tl(), brush, value, erase);
}

cv::Rect StrokeRaster::CloneDab(cv::Mat& target, const cv::Mat& source, cv::Point centre, cv::Point offset,
                                const SettingsBrush& brush, int intensity)
{
    Require(target.type() == CV_8UC4 && source.type() == CV_8UC4, "the clone stamp works on BGRA images");
    Require(target.size() == source.size(), "the clone source and target differ in size");
    const int strength = Clamp(intensity, 0, 100);
    const DabProfile profile(brush);
    const cv::Rect box = profile.Box(centre, target.size());
    if (strength == 0 || box.empty())
        return cv::Rect();
    // The source pixels the dab reads; copied first when source and target share their pixels, so that
    // the dab does not read what it has just written.
    const cv::Rect read = ClipBox(std::int64_t{box.x} - offset.x, std::int64_t{box.y} - offset.y,
                                  std::int64_t{box.x} + box.width - 1 - offset.x,
                                  std::int64_t{box.y} + box.height - 1 - offset.y, source.size());
    if (read.empty())
        return cv::Rect();
    cv::Mat from = source(read);
    if (source.datastart == target.datastart)
        from = from.clone();
    constexpr int FULL = 255 * 100;
    ChangedBounds changed;
    for (int y = box.y; y < box.y + box.height; ++y) {
        const std::int64_t sy = std::int64_t{y} - offset.y - read.y;
        if (sy < 0 || sy >= read.height)
            continue;
        cv::Vec4b* row = target.ptr<cv::Vec4b>(y);
        const cv::Vec4b* sourceRow = from.ptr<cv::Vec4b>(static_cast<int>(sy));
        for (int x = box.x; x < box.x + box.width; ++x) {
            const std::int64_t sx = std::int64_t{x} - offset.x - read.x;
            if (sx < 0 || sx >= read.width)
                continue;
            const int weight = profile.Coverage(SquaredDistance(x, y, centre)) * strength;
            if (weight == 0)
                continue;
            const cv::Vec4b& copied = sourceRow[sx];
            cv::Vec4b next;
            for (int c = 0; c < 4; ++c)
                next[c] = static_cast<std::uint8_t>(
                    (row[x][c] * (FULL - weight) + copied[c] * weight + FULL / 2) / FULL);
            if (next != row[x]) {
                row[x] = next;
                changed.Add(x, y);
            }
        }
    }
    return changed.Get();
}

cv::Mat StrokeRaster::EdgeBand(const cv::Mat& mask, int width)
{
    RequireMask(mask);
    const cv::Mat object =
        (mask == BrushConstants::INDEX_SELECT_FOREGROUND) | (mask == BrushConstants::INDEX_SELECT_FOUND);
    const cv::Rect bounds = cv::boundingRect(object);
    if (bounds.empty())
        return cv::Mat();
    cv::Mat band = cv::Mat::zeros(mask.size(), CV_8UC1);
    if (width <= 0)
        return band;
    // Nothing farther than width from the object is in the band: the distances are taken near it only.
    const std::int64_t margin = std::int64_t{width} + 1;
    const cv::Rect box =
        ClipBox(bounds.x - margin, bounds.y - margin, std::int64_t{bounds.x} + bounds.width - 1 + margin,
                std::int64_t{bounds.y} + bounds.height - 1 + margin, mask.size());
    const cv::Mat inside = object(box);
    const cv::Mat outside = ~inside;
    cv::Mat toObject;
    cv::Mat toRest;
    // The distance of each pixel to the nearest pixel on the other side of the border.
    cv::distanceTransform(outside, toObject, cv::DIST_L2, cv::DIST_MASK_PRECISE, CV_32F);
    cv::distanceTransform(inside, toRest, cv::DIST_L2, cv::DIST_MASK_PRECISE, CV_32F);
    band(box).setTo(cv::Scalar(255), (outside & (toObject <= width)) | (inside & (toRest <= width)));
    return band;
}

cv::Rect StrokeRaster::FindObject(const cv::Mat& image, cv::Mat& mask)
{
    RequireMask(mask);
    Require(mask.size() == image.size(), "the selection mask and the image differ in size");
    return FindObjectOn(SearchImage(image, OBJECT_SEARCH_EXTENT), mask);
}

cv::Size StrokeRaster::SearchSize(cv::Size image, int extent)
{
    const double scale =
        std::min(1.0, static_cast<double>(std::max(1, extent)) / std::max({image.width, image.height, 1}));
    return cv::Size(std::max(1, static_cast<int>(std::lround(image.width * scale))),
                    std::max(1, static_cast<int>(std::lround(image.height * scale))));
}

cv::Mat StrokeRaster::SearchImage(const cv::Mat& image, int extent)
{
    Require(image.type() == CV_8UC3 || image.type() == CV_8UC4, "the image must be BGR or BGRA");
    const cv::Size small = SearchSize(image.size(), extent);
    if (small == image.size())
        return ToBgr(image);
    // Channels are reduced each on its own: the reduced copy loses its alpha, not the whole image.
    cv::Mat pixels;
    cv::resize(image, pixels, small, 0, 0, cv::INTER_AREA);
    return ToBgr(pixels);
}

bool StrokeRaster::Marks::Both() const
{
    return !object.empty() && cv::countNonZero(object) > 0 && cv::countNonZero(background) > 0;
}

// Runs of unmarked bytes are skipped eight at a time: a mask is mostly unmarked, and large.
StrokeRaster::Marks StrokeRaster::ReduceMarks(const cv::Mat& mask, cv::Size size)
{
    RequireMask(mask);
    Marks marks;
    marks.object = cv::Mat::zeros(size, CV_8UC1);
    marks.background = cv::Mat::zeros(size, CV_8UC1);
    const std::vector<int> columns = SmallIndices(mask.cols, size.width);
    const std::vector<int> rows = SmallIndices(mask.rows, size.height);
    for (int y = 0; y < mask.rows; ++y) {
        const std::uint8_t* row = mask.ptr<std::uint8_t>(y);
        std::uint8_t* objectRow = marks.object.ptr<std::uint8_t>(rows[std::size_t(y)]);
        std::uint8_t* backgroundRow = marks.background.ptr<std::uint8_t>(rows[std::size_t(y)]);
        int x = 0;
        while (x < mask.cols) {
            if (x + 8 <= mask.cols) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, row + x, sizeof eight);
                if (eight == 0) {
                    x += 8;
                    continue;
                }
            }
            if (row[x] == BrushConstants::INDEX_SELECT_FOREGROUND)
                objectRow[columns[std::size_t(x)]] = 255;
            else if (row[x] == BrushConstants::INDEX_SELECT_BACKGROUND)
                backgroundRow[columns[std::size_t(x)]] = 255;
            ++x;
        }
    }
    return marks;
}

bool StrokeRaster::DropFound(cv::Mat& mask, MaskSummary* summary)
{
    RequireMask(mask);
    return WriteFound(mask, nullptr, summary);
}

cv::Rect StrokeRaster::FindObjectOn(const cv::Mat& search, cv::Mat& mask, bool* searched,
                                    MaskSummary* summary)
{
    RequireMask(mask);
    Require(search.type() == CV_8UC3, "the search image must be BGR");
    Require(search.cols <= mask.cols && search.rows <= mask.rows && !search.empty(),
            "the search image is larger than the selection mask");
    return FindObjectOn(search, ReduceMarks(mask, search.size()), mask, searched, summary);
}

cv::Rect StrokeRaster::FindObjectOn(const cv::Mat& search, const Marks& marks, cv::Mat& mask, bool* searched,
                                    MaskSummary* summary)
{
    RequireMask(mask);
    Require(search.type() == CV_8UC3, "the search image must be BGR");
    Require(search.cols <= mask.cols && search.rows <= mask.rows && !search.empty(),
            "the search image is larger than the selection mask");
    Require(marks.object.size() == search.size() && marks.background.size() == search.size(),
            "the marks are not of the search image's size");
    if (searched)
        *searched = false;
    const cv::Mat pixels = search;
    const cv::Size small = search.size();
    const cv::Rect whole(cv::Point(), mask.size());
    const int objectSamples = cv::countNonZero(marks.object);
    if (objectSamples == 0 || cv::countNonZero(marks.background) == 0)
        return WriteFound(mask, nullptr, summary) ? whole : cv::Rect();
    cv::Mat labels(small, CV_8UC1, cv::Scalar(cv::GC_PR_BGD));
    labels.setTo(cv::Scalar(cv::GC_BGD), marks.background);
    labels.setTo(cv::Scalar(cv::GC_FGD), marks.object);
    // Each colour model needs a few samples; with fewer the object cannot be told apart.
    if (objectSamples < OBJECT_SEARCH_MIN_SAMPLES ||
        static_cast<int>(labels.total()) - objectSamples < OBJECT_SEARCH_MIN_SAMPLES)
        return WriteFound(mask, nullptr, summary) ? whole : cv::Rect();
    if (searched)
        *searched = true;

    // The colour models start from random centres: a fixed seed gives the same object for the same marks.
    // The thread's generator is put back afterwards.
    cv::RNG& random = cv::theRNG();
    const std::uint64_t state = random.state;
    random.state = OBJECT_SEARCH_SEED;
    cv::Mat backgroundModel;
    cv::Mat objectModel;
    try {
        cv::grabCut(pixels, labels, cv::Rect(), backgroundModel, objectModel, OBJECT_SEARCH_ITERATIONS,
                    cv::GC_INIT_WITH_MASK);
    } catch (...) {
        random.state = state;
        throw;
    }
    random.state = state;
    const cv::Mat object = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
    return WriteFound(mask, &object, summary) ? whole : cv::Rect();
}

}  // namespace DovizIded
}  // namespace Zelbor
