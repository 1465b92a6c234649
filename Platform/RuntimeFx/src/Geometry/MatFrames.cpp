/*
 * Gives OpenCV code access to the planes of a frame through matrices that point into the frame's
 * own memory, so writing to a matrix changes the frame without copying back. CheckFrame belongs
 * first: it raises an error for unusable input, whereas the plane helpers answer an unknown format
 * or plane index with an empty matrix. After an OpenCV call has written to such a matrix,
 * CheckWroteInPlace tells whether the result really landed in the plane. Palette formats take
 * their own route, since their colours lie in plane 1 and their pixels are indices into it.
 */
#include "MatFrames.h"
#include "Geometry/GeometryLimits.h"

#include "EffectError.h"

#include "FillSamples.h"

#include <algorithm>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <cstring>
#include <limits>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

}  // namespace

// Each test relies on the one before it, so ThrowEffectError must not return: the frame is
// dereferenced right after the null test, and the description at the end.
const Proc::PixFmtDescription& CheckFrame(const Proc::IDataVideo* frame, const std::string& effectId)
{
    if (frame == nullptr)
        ThrowEffectError(effectId + ": no frame");
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame->GetPixelFormat());
    if (description == nullptr)
        ThrowEffectError(effectId + ": unknown pixel format " + std::to_string(frame->GetPixelFormat()));
    const Conf::FrameInfo* info = frame->GetFrameInfo();
    if (info == nullptr || info->width == 0 || info->height == 0)
        ThrowEffectError(effectId + ": the frame has no pixels");
    return *description;
}

bool IsPalettePlane(const Proc::PixFmtDescription& description, int plane)
{
    return (description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0 && plane == 1;
}

cv::Mat PlaneMat(const Proc::Plane& plane, int bytesPerPixel)
{
    // The conversion selects the ConstPlane overload, which holds the checks; without it this
    // function would call itself forever.
    return PlaneMat(Proc::ConstPlane(plane), bytesPerPixel);
}

cv::Mat PlaneMat(const Proc::ConstPlane& plane, int bytesPerPixel)
{
    if (plane.IsEmpty() || bytesPerPixel <= 0 || bytesPerPixel > CV_CN_MAX)
        return cv::Mat();
    // A negative stride fails here too, as it is below any row length; cv::Mat takes its step as
    // an unsigned size.
    if (plane.stride < static_cast<std::int32_t>(plane.widthBytes))
        ThrowEffectError("Planes with a stride shorter than a row cannot be processed");
    // Bytes that do not fill a whole pixel are dropped: 1922 bytes at 3 per pixel give 640
    // columns.
    const std::uint32_t cols = plane.widthBytes / static_cast<std::uint32_t>(bytesPerPixel);
    if (plane.rows > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        cols > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        ThrowEffectError("The plane is too large");
    // The matrix borrows the memory and does not keep it alive, so the frame must outlive it.
    // cv::Mat has no read-only form, hence the cast.
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(cols), CV_8UC(bytesPerPixel),
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride));
}

cv::Mat PlaneMat(Proc::IDataVideo& frame, int plane)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    if (description == nullptr || plane < 0 || plane >= description->planes)
        return cv::Mat();
    return PlaneMat(frame.GetPlane(plane), description->bytesPerPixel[plane]);
}

// Nothing in the returned type prevents writing, so callers must only read from it.
cv::Mat ConstPlaneMat(const Proc::IDataVideo& frame, int plane)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    if (description == nullptr || plane < 0 || plane >= description->planes)
        return cv::Mat();
    return PlaneMat(frame.GetPlane(plane), description->bytesPerPixel[plane]);
}

// The plane index is not checked here and must be valid for the description.
cv::Size PlaneSize(const Proc::PixFmtDescription& description, std::uint32_t width, std::uint32_t height,
                   int plane)
{
    const int bytes = description.bytesPerPixel[plane];
    if (bytes <= 0)
        return cv::Size();
    return cv::Size(static_cast<int>(description.GetPlanWidthSize(width, plane) / bytes),
                    static_cast<int>(description.GetPlaneHeight(height, plane)));
}

// The size comes from info and may differ from the source's; only the time stamps are carried
// over.
SP<Proc::IDataVideo> CreateFrameLike(const Proc::IFactoryDataVideo& factory, const Proc::IDataVideo& source,
                                     int format, const Conf::FrameInfo& info)
{
    SP<Proc::IDataVideo> frame = factory.CreateDataVideo(format, &info);
    frame->SetPts(source.GetPts());
    frame->SetTime(source.GetTime());
    return frame;
}

// OpenCV functions reallocate an output matrix whose size or type does not match, which would
// leave the frame's plane untouched; a changed data pointer reveals that.
void CheckWroteInPlace(const cv::Mat& mat, const void* planeData)
{
    if (mat.data != planeData)
        ThrowEffectError("The result does not fit the frame's plane");
}

std::array<cv::Scalar, 4> ColorPlaneValues(const Proc::IDataVideo& frame, const Proc::Color& color)
{
    std::array<cv::Scalar, 4> values;
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    if (description == nullptr)
        return values;

    if ((description->flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0) {
        // The palette entry (blue, green, red, alpha) nearest to the colour.
        const Proc::ConstPlane palette = frame.GetPlane(1);
        int best = 0;
        long bestDistance = std::numeric_limits<long>::max();
        // Without palette data the loop does not run and index 0 is used.
        for (int i = 0; i < PALETTE_ENTRIES && palette.data != nullptr; ++i) {
            const std::uint8_t* entry = palette.data + i * 4;
            const long db = long{entry[0]} - color.b;
            const long dg = long{entry[1]} - color.g;
            const long dr = long{entry[2]} - color.r;
            const long da = long{entry[3]} - color.a;
            const long distance = db * db + dg * dg + dr * dr + da * da;
            // The strict comparison keeps the lowest index among equally near entries.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        // The value for plane 0 is the entry's index, not a colour.
        values[0] = cv::Scalar::all(best);
        return values;
    }

    return FillSamples(*description, color);
}

void CopyPalette(const Proc::IDataVideo& source, Proc::IDataVideo& target)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(source.GetPixelFormat());
    if (description == nullptr || (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) == 0 ||
        target.GetPixelFormat() != source.GetPixelFormat())
        return;
    const Proc::ConstPlane from = source.GetPlane(1);
    const Proc::Plane to = target.GetPlane(1);
    // The smaller width keeps the copy within both palettes.
    if (from.data != nullptr && to.data != nullptr)
        std::memcpy(to.data, from.data, std::min(from.widthBytes, to.widthBytes));
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
