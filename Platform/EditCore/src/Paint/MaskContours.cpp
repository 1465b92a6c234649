/*
 * Represents a selected area of an image as a byte mask, with optional mask values and an optional
 * BGRA image, plus a shift that moves the area without touching its pixels. The From functions
 * check their input and build the mask; the box around the selection is measured once at
 * construction. Afterwards only the shift changes, and the mutex guards just that. Contours and
 * hit tests apply the shift, while GetAreaImage cuts from the original place.
 */
#include "Paint/MaskContours.h"

#include "Paint/MaskOps.h"
#include "Render/FrameTools.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Clamps to the range of int, so a sum worked out in 64 bits ends at the limit instead of wrapping
// round to the other sign.
int Saturate(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

cv::Mat EmptyArea(std::uint32_t width, std::uint32_t height)
{
    return cv::Mat::zeros(static_cast<int>(height), static_cast<int>(width), CV_8UC1);
}

}  // namespace

// The box is measured from the member, because the parameter has been moved from by then;
// m_selected must therefore be declared before m_box. valuesFrame is held so that values may be a
// view into its pixels.
MaskContours::MaskContours(cv::Mat selected, cv::Mat values, const SP<const Proc::IDataVideo>& image,
                           const SP<const Proc::IDataVideo>& valuesFrame)
    : m_valuesFrame(valuesFrame),
      m_selected(std::move(selected)),
      m_values(std::move(values)),
      m_image(image),
      m_box(MaskOps::BoundingBox(m_selected))
{
}

void MaskContours::CheckImage(const SP<const Proc::IDataVideo>& image, std::uint32_t width,
                              std::uint32_t height)
{
    // The image is optional; without one GetAreaImage returns null.
    if (!image)
        return;
    if (image->GetPixelFormat() != Proc::PIX_FMT_BGRA)
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException("The image of an area must be BGRA, not pixel format " +
                                        std::to_string(image->GetPixelFormat()))));
    const Conf::FrameInfo& info = *image->GetFrameInfo();
    if (info.width != width || info.height != height)
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException("The image of an area differs from its mask in size")));
}

SP<MaskContours> MaskContours::FromMask(const cv::Mat& selected, const cv::Mat& values,
                                        const SP<const Proc::IDataVideo>& image)
{
    // An empty mask passes and gives an object without an area. Any other must have one byte a
    // pixel, since Contains reads it as such.
    if (!selected.empty() && selected.type() != CV_8UC1)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("A selected area must have one byte a pixel")));
    if (!values.empty() && (values.type() != CV_8UC1 || values.size() != selected.size()))
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The mask of an area does not fit the area")));
    CheckImage(image, static_cast<std::uint32_t>(selected.cols), static_cast<std::uint32_t>(selected.rows));
    // Copying a cv::Mat shares its pixels, so both are cloned; the caller may go on changing its
    // own.
    return SP<MaskContours>(new MaskContours(selected.clone(), values.clone(), image));
}

// Avoids the copies FromMask makes: the selection is moved in and the values stay in the frame's
// memory. The caller must not write to either through another reference afterwards.
SP<MaskContours> MaskContours::FromSelection(cv::Mat selected, const SP<const Proc::IDataVideo>& valuesFrame,
                                             const SP<const Proc::IDataVideo>& image)
{
    // Without a values frame the selection takes the copying path.
    if (!valuesFrame)
        return FromMask(selected, cv::Mat(), image);
    const cv::Mat values = MaskOps::View(*valuesFrame);
    if (!selected.empty() && selected.type() != CV_8UC1)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("A selected area must have one byte a pixel")));
    if (values.type() != CV_8UC1 || values.size() != selected.size())
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The mask of an area does not fit the area")));
    CheckImage(image, static_cast<std::uint32_t>(selected.cols), static_cast<std::uint32_t>(selected.rows));
    // The frame travels with the view of it, which would otherwise point to freed pixels once the
    // caller lets the frame go.
    return SP<MaskContours>(new MaskContours(std::move(selected), values, image, valuesFrame));
}

SP<MaskContours> MaskContours::FromPolygon(const IMaskContours::Contour& polygon, std::uint32_t width,
                                           std::uint32_t height, const SP<const Proc::IDataVideo>& image)
{
    CheckImage(image, width, height);
    cv::Mat selected = EmptyArea(width, height);
    // Fewer than three points enclose nothing, so the mask stays all zero and HasArea returns
    // false.
    if (polygon.size() >= 3 && !selected.empty()) {
        std::vector<std::vector<cv::Point>> outline(1);
        outline.front().reserve(polygon.size());
        for (const IMaskContours::Point& point : polygon)
            outline.front().emplace_back(point.x, point.y);
        // The fill leaves out pixels of some edges; the outline puts the whole boundary in.
        cv::fillPoly(selected, outline, cv::Scalar::all(255), cv::LINE_8);
        cv::polylines(selected, outline, true, cv::Scalar::all(255), 1, cv::LINE_8);
    }
    return SP<MaskContours>(new MaskContours(std::move(selected), cv::Mat(), image));
}

// The right and bottom edges are exclusive. In a 10 by 10 image, left -2, right 3, top 1, bottom 4
// selects columns 0 to 2 and rows 1 to 3.
SP<MaskContours> MaskContours::FromRectangle(int left, int right, int top, int bottom, std::uint32_t width,
                                             std::uint32_t height, const SP<const Proc::IDataVideo>& image)
{
    CheckImage(image, width, height);
    cv::Mat selected = EmptyArea(width, height);
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = std::min(right, selected.cols);
    const int y1 = std::min(bottom, selected.rows);
    // A rectangle that is reversed, empty or wholly outside the image fails this test and selects
    // nothing, so cv::Rect never gets a negative size.
    if (x0 < x1 && y0 < y1)
        selected(cv::Rect(x0, y0, x1 - x0, y1 - y0)).setTo(cv::Scalar::all(255));
    return SP<MaskContours>(new MaskContours(std::move(selected), cv::Mat(), image));
}

// Adds to the shift so far and does not keep the area inside the image; a caller that wants that
// passes in the result of GetConstrainedShift.
void MaskContours::Shift(int dx, int dy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shiftX = Saturate(static_cast<std::int64_t>(m_shiftX) + dx);
    m_shiftY = Saturate(static_cast<std::int64_t>(m_shiftY) + dy);
}

int MaskContours::ShiftX() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shiftX;
}

int MaskContours::ShiftY() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shiftY;
}

IMaskContours::Contours MaskContours::GetContours(int smoothing, int foregroundIndex,
                                                  int backgroundIndex) const
{
    // Traced from the unshifted mask without the lock, as the mask does not change after
    // construction.
    Contours contours = MaskOps::Contours(m_selected, m_values, smoothing, foregroundIndex, backgroundIndex);
    Point shift;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Both coordinates are taken under one lock, so a concurrent Shift cannot give a mix of
        // old and new; the points are then moved without holding it.
        shift = Point(m_shiftX, m_shiftY);
    }
    if (shift != Point())
        for (Contour& contour : contours)
            for (Point& point : contour)
                point = Point(Saturate(static_cast<std::int64_t>(point.x) + shift.x),
                              Saturate(static_cast<std::int64_t>(point.y) + shift.y));
    return contours;
}

SP<const Proc::IDataVideo> MaskContours::GetAreaImage() const
{
    if (!m_image || m_box.IsEmpty())
        return nullptr;
    // The box's ranges include their last pixel, hence the + 1: columns 4 to 9 are 6 wide.
    const cv::Rect box(m_box.GetXRange().first, m_box.GetYRange().first,
                       m_box.GetXRange().second - m_box.GetXRange().first + 1,
                       m_box.GetYRange().second - m_box.GetYRange().first + 1);
    // Starts from the image's own frame info, so everything but the size carries over.
    Conf::FrameInfo info = *m_image->GetFrameInfo();
    info.width = static_cast<std::uint32_t>(box.width);
    info.height = static_cast<std::uint32_t>(box.height);
    SP<Proc::IDataVideo> area = FrameTools::CreateFrame(Proc::PIX_FMT_BGRA, info);
    cv::Mat pixels = FrameTools::PixelView(*area);
    // The new frame has the box's size and the image's format, so copyTo fills its memory; a
    // mismatch would make OpenCV allocate another buffer and leave the frame unfilled.
    FrameTools::PixelView (*m_image)(box).copyTo(pixels);
    // Alpha is the smaller of the image's alpha and the area's coverage.
    cv::Mat alpha;
    cv::extractChannel(pixels, alpha, 3);
    // With an image alpha of 200, coverage 255 leaves 200, coverage 128 gives 128 and an
    // unselected pixel inside the box becomes transparent.
    cv::min(alpha, m_selected(box), alpha);
    cv::insertChannel(alpha, pixels, 3);
    return area;
}

bool MaskContours::HasArea() const
{
    return !m_box.IsEmpty();
}

bool MaskContours::Contains(int x, int y) const
{
    // The point itself must lie in the image, even where the shifted area reaches beyond it.
    if (x < 0 || y < 0 || x >= m_selected.cols || y >= m_selected.rows)
        return false;
    std::int64_t sourceX = 0;
    std::int64_t sourceY = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Moves the point back instead of moving the mask: with a shift of 10, x = 12 is looked up
        // in column 2. The 64-bit difference cannot overflow, however large the shift.
        sourceX = static_cast<std::int64_t>(x) - m_shiftX;
        sourceY = static_cast<std::int64_t>(y) - m_shiftY;
    }
    // After moving back, the position can lie outside the mask, where nothing is selected.
    if (sourceX < 0 || sourceY < 0 || sourceX >= m_selected.cols || sourceY >= m_selected.rows)
        return false;
    return m_selected.at<std::uint8_t>(static_cast<int>(sourceY), static_cast<int>(sourceX)) != 0;
}

// Works out how much of the wanted step can be taken and changes nothing; the caller applies it
// with Shift.
IMaskContours::Point MaskContours::GetConstrainedShift(int dx, int dy) const
{
    // An empty area has no box to keep inside, so no step is offered.
    if (m_box.IsEmpty())
        return Point();
    std::int64_t shiftX = 0;
    std::int64_t shiftY = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        shiftX = m_shiftX;
        shiftY = m_shiftY;
    }
    // The whole shift from the original place that keeps the box in the image, less the current shift.
    const auto allowed = [](std::int64_t current, int wanted, const MaskInfo::Range& range, int size) {
        // For a box over columns 4 to 9 in an image 20 wide, the total stays within -4 to 10. From
        // a shift of 8, a step of 5 would reach 13, is held at 10 and returns 2. From a shift of
        // 12, already too far, a step of 0 returns -2 and brings the box back. The lower limit
        // cannot exceed the upper one, because the box lies within the mask.
        const std::int64_t total =
            std::clamp<std::int64_t>(current + wanted, -static_cast<std::int64_t>(range.first),
                                     static_cast<std::int64_t>(size) - 1 - range.second);
        return Saturate(total - current);
    };
    return Point(allowed(shiftX, dx, m_box.GetXRange(), m_selected.cols),
                 allowed(shiftY, dy, m_box.GetYRange(), m_selected.rows));
}

}  // namespace DovizIded
}  // namespace Zelbor
