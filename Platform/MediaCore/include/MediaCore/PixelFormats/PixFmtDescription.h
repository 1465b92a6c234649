#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// Pixel formats are numbered as FFmpeg 4 numbers AVPixelFormat (0 YUV420P, 2 RGB24, 3 BGR24, 8 GRAY8,
// 11 PAL8, 26 RGBA, 28 BGRA, ...). The installed FFmpeg may number them otherwise: convert by name
// (ToFFmpegPixelFormat of MediaCore/AvHelpers/AvPixelFormats.h) wherever FFmpeg is called.
enum PixelFormat : int
{
    PIX_FMT_NONE = -1,
    PIX_FMT_YUV420P = 0,
    PIX_FMT_RGB24 = 2,
    PIX_FMT_BGR24 = 3,
    PIX_FMT_YUV422P = 4,
    PIX_FMT_YUV444P = 5,
    PIX_FMT_YUV410P = 6,
    PIX_FMT_YUV411P = 7,
    PIX_FMT_GRAY8 = 8,
    PIX_FMT_PAL8 = 11,
    PIX_FMT_YUVJ420P = 12,
    PIX_FMT_YUVJ422P = 13,
    PIX_FMT_YUVJ444P = 14,
    PIX_FMT_ARGB = 25,
    PIX_FMT_RGBA = 26,
    PIX_FMT_ABGR = 27,
    PIX_FMT_BGRA = 28,
    PIX_FMT_YUV440P = 31,
    PIX_FMT_YUVJ440P = 32,
    PIX_FMT_YUVA420P = 33,
    PIX_FMT_GBRP = 73,
    PIX_FMT_YUVA422P = 80,
    PIX_FMT_YUVA444P = 81,
    PIX_FMT_0RGB = 120,
    PIX_FMT_RGB0 = 121,
    PIX_FMT_0BGR = 122,
    PIX_FMT_BGR0 = 123,
    PIX_FMT_YUVJ411P = 140,
};

// What the runtime knows of one pixel format.
struct MEDIACORE_EXPORT PixFmtDescription
{
    static constexpr std::uint32_t FLAG_ALPHA = 0x8;        // carries alpha
    static constexpr std::uint32_t FLAG_PLANAR_YUV = 0x10;  // planar luma and chroma
    static constexpr std::uint32_t FLAG_PALETTE = 0x2;      // plane 1 holds 256 32-bit palette entries

    int format = PIX_FMT_NONE;
    const char* name = "";  // FFmpeg's name of the format ("yuv420p", "bgra", ...)
    int components = 0;     // colour components, alpha included
    int log2ChromaW = 0;    // chroma planes are width >> log2ChromaW wide (rounded up)
    int log2ChromaH = 0;    // and height >> log2ChromaH high (rounded up)
    std::uint32_t flags = 0;
    int planes = 0;                      // planes of a frame (a palette counts as plane 1)
    std::array<int, 4> bytesPerPixel{};  // per plane

    // The description of a format, or null for a format the runtime does not know.
    static const PixFmtDescription* Find(int format);

    // Bytes that pixels pixels take in the plane (chroma subsampling applied: pixels is the frame's width).
    std::uint32_t GetPlanWidthSize(std::uint32_t pixels, int plane) const;
    // Rows of the plane for a frame of the given height.
    std::uint32_t GetPlaneHeight(std::uint32_t height, int plane) const;

    bool HasAlpha() const { return (flags & FLAG_ALPHA) != 0; }
    // Whether the plane is subsampled by the chroma shifts (planes 1 and 2 of planar YUV formats).
    bool IsChromaPlane(int plane) const
    {
        return (flags & FLAG_PLANAR_YUV) != 0 && (plane == 1 || plane == 2);
    }
    // The chroma shifts as they apply to a plane (0 for luma, alpha and packed planes).
    int GetPlaneShiftW(int plane) const { return IsChromaPlane(plane) ? log2ChromaW : 0; }
    int GetPlaneShiftH(int plane) const { return IsChromaPlane(plane) ? log2ChromaH : 0; }

    // Every known format, in numeric order.
    static const std::vector<PixFmtDescription> s_pixelFormatRecords;
};

}  // namespace Proc
}  // namespace Zelbor
