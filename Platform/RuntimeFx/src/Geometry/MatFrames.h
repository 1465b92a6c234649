#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Frames seen through OpenCV: the planes of a frame wrapped in cv::Mat headers over the frame's own
// pixels (rows at the frame's stride, one element per pixel with the plane's bytes as channels).

// The description of a frame's format; EffectException for a null frame, an unknown format or a frame
// without pixels. effectId names the effect in the message.
const Proc::PixFmtDescription& CheckFrame(const Proc::IDataVideo* frame, const std::string& effectId);

// Whether the plane holds the palette of a PAL8 frame rather than pixels.
bool IsPalettePlane(const Proc::PixFmtDescription& description, int plane);

// The plane as a matrix of bytesPerPixel channels. The read-only form must only be read.
cv::Mat PlaneMat(const Proc::Plane& plane, int bytesPerPixel);
cv::Mat PlaneMat(const Proc::ConstPlane& plane, int bytesPerPixel);
cv::Mat PlaneMat(Proc::IDataVideo& frame, int plane);
cv::Mat ConstPlaneMat(const Proc::IDataVideo& frame, int plane);

// Plane sizes of a frame of the format and size, in pixels of the plane.
cv::Size PlaneSize(const Proc::PixFmtDescription& description, std::uint32_t width, std::uint32_t height,
                   int plane);

// A new frame of the format and size that carries the time stamps of the frame it replaces.
SP<Proc::IDataVideo> CreateFrameLike(const Proc::IFactoryDataVideo& factory, const Proc::IDataVideo& source,
                                     int format, const Conf::FrameInfo& info);

// Throws EffectException when OpenCV gave the matrix a buffer of its own instead of writing into
// the frame (a size or type that does not fit the plane).
void CheckWroteInPlace(const cv::Mat& mat, const void* planeData);

// Runs write(source plane, target plane, plane index) for every plane of the format that holds pixels
// (not the palette of PAL8) over the planes of the two frames, and checks that it wrote into the target
// frame's own pixels (CheckWroteInPlace).
template <class Write>
void WritePlanes(const Proc::IDataVideo& source, Proc::IDataVideo& target,
                 const Proc::PixFmtDescription& description, Write write)
{
    for (int p = 0; p < description.planes; ++p) {
        if (IsPalettePlane(description, p))
            continue;
        const cv::Mat from = ConstPlaneMat(source, p);
        cv::Mat to = PlaneMat(target, p);
        const void* data = to.data;
        write(from, to, p);
        CheckWroteInPlace(to, data);
    }
}

// The same in place: change(plane) for every plane of the frame that holds pixels.
template <class Change>
void ChangePlanes(Proc::IDataVideo& frame, const Proc::PixFmtDescription& description, Change change)
{
    for (int p = 0; p < description.planes; ++p) {
        if (IsPalettePlane(description, p))
            continue;
        cv::Mat plane = PlaneMat(frame, p);
        const void* data = plane.data;
        change(plane);
        CheckWroteInPlace(plane, data);
    }
}

// The bytes a colour takes in each plane of the frame's format (one pixel of the plane, channel by
// channel). PAL8 frames get the index of the palette entry nearest to the colour.
std::array<cv::Scalar, 4> ColorPlaneValues(const Proc::IDataVideo& frame, const Proc::Color& color);

// Copies the palette of a PAL8 frame to another PAL8 frame; nothing for other formats.
void CopyPalette(const Proc::IDataVideo& source, Proc::IDataVideo& target);

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
