#pragma once

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IData.h>
#include <MediaCore/Frames/PlaneTemplate.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

struct Color;

// An image frame: up to eight planes of a pixel format (numbered as FFmpeg 4 numbers them, see
// PixFmtDescription), a description and two time stamps. Rows are 32-byte aligned.
class MEDIACORE_EXPORT IDataVideo : public virtual IData
{
public:
    static constexpr int MAX_PLANES = 8;

    // How Clone copies: ShareData shares the pixels, the others copy them.
    enum CloneMode : int
    {
        CopyData = 0,
        ShareData = 1,
        CopyDataCompact = 2,
    };

    virtual std::int64_t GetTime() const = 0;
    virtual void SetTime(std::int64_t time) = 0;
    virtual std::int64_t GetPts() const = 0;
    virtual void SetPts(std::int64_t pts) = 0;

    virtual const Conf::FrameInfo* GetFrameInfo() const = 0;
    virtual int GetPixelFormat() const = 0;

    // The first bytes of every plane and the strides in bytes; unused entries are null and 0.
    virtual void GetPlanes(std::uint8_t* planes[MAX_PLANES], std::int32_t strides[MAX_PLANES]) const = 0;
    // Plane i (an empty view past the format's planes); extra planes follow the format's own.
    virtual Plane GetPlane(int index) = 0;
    virtual ConstPlane GetPlane(int index) const = 0;
    // Attaches a read-only view as extra plane i; the frame does not own its pixels.
    virtual void SetExtraPlane(int index, const ConstPlane& plane) = 0;
    virtual ConstPlane GetExtraPlane(int index) const = 0;

    virtual SP<IDataVideo> Clone(CloneMode mode) const = 0;
    // Narrows the frame to a rectangle, sharing the pixels; clipped to the frame.
    virtual void SetRegion(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) = 0;

    // Sets every pixel to the colour, converted to the frame's format.
    virtual void Fill(const Color& color) = 0;

    ~IDataVideo() override;
};

}  // namespace Proc
}  // namespace Zelbor
