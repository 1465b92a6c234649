#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <array>
#include <cstdint>
#include <memory>

namespace Zelbor {
namespace Proc {

struct PixFmtDescription;

// The runtime's frame. The planes lie one after another in one reference-counted buffer, so frames
// made by Clone(ShareData) and narrowed by SetRegion keep the pixels alive and write through to them.
// Every row of a new frame starts 32-byte aligned. A PAL8 frame holds its 256 palette entries
// (bytes blue, green, red, alpha each) as plane 1 and starts with a grey ramp there.
class MEDIACORE_EXPORT DataVideo : public virtual IDataVideo
{
public:
    // A frame of the format and size with uninitialised pixels; zero width or height gives empty
    // planes. Throws EffectException for an unknown format and Core::MemoryException when the
    // pixels cannot be had.
    DataVideo(int pixelFormat, const Conf::FrameInfo& info);
    ~DataVideo() override;

    DataVideo& operator=(const DataVideo&) = delete;

    std::int64_t GetTime() const override;
    void SetTime(std::int64_t time) override;
    std::int64_t GetPts() const override;
    void SetPts(std::int64_t pts) override;

    const Conf::FrameInfo* GetFrameInfo() const override;
    int GetPixelFormat() const override;

    // The format's planes, then the extra planes (extra plane i in entry planes + i).
    void GetPlanes(std::uint8_t* planes[MAX_PLANES], std::int32_t strides[MAX_PLANES]) const override;
    // The writable view covers only the format's planes; the read-only one goes on with the extra planes.
    Plane GetPlane(int index) override;
    ConstPlane GetPlane(int index) const override;
    // index from 0 to MAX_PLANES - 1; throws EffectException otherwise. SetRegion leaves them alone.
    void SetExtraPlane(int index, const ConstPlane& plane) override;
    ConstPlane GetExtraPlane(int index) const override;

    // Every mode keeps the time stamps and the extra planes. The copying modes make a frame of the
    // current size with freshly aligned rows.
    SP<IDataVideo> Clone(CloneMode mode) const override;
    // x and y are clipped to the frame and rounded down to the chroma grid; the size is clipped.
    void SetRegion(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) override;

    // Packed RGB formats get the colour in their byte order (unused bytes 255), GRAY8 its luma, YUV
    // formats BT.601 values (limited range, full range for YUVJ), alpha planes its alpha, PAL8 the
    // colour as palette entry 0 and every index 0.
    void Fill(const Color& color) override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    static constexpr int FORMAT_PLANES = 4;

    // A second frame over the same pixels.
    DataVideo(const DataVideo& other);

    void CopyPixelsFrom(const DataVideo& source);

    const PixFmtDescription* m_description = nullptr;
    Conf::FrameInfo m_info;
    std::shared_ptr<std::uint8_t> m_buffer;
    std::array<std::uint8_t*, FORMAT_PLANES> m_data{};
    std::array<std::int32_t, FORMAT_PLANES> m_strides{};
    std::array<ConstPlane, MAX_PLANES> m_extraPlanes{};
    std::int64_t m_time = 0;
    std::int64_t m_pts = 0;
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
