#pragma once

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Frame helpers of the document: frames from the runtime's frame factory, copies and band loops spread
// over the runtime's CPU budget, single effects of the runtime, sizes and alpha.
class FrameTools
{
public:
    // The pixel format the document keeps its frames in (BGRA).
    static const int WORKING_FORMAT;

    // One plane of a frame as rows of bytes: its index, bytes of a row without padding, rows, and how far
    // it is subsampled across and down (a shift of the frame's width and height). A palette is one row
    // of 256 entries of 4 bytes.
    struct PlaneRows
    {
        int plane;
        std::uint32_t widthBytes;
        std::uint32_t rows;
        int shiftW;
        int shiftH;
        bool palette;
    };
    // The planes of a frame of the format and size; empty for a format the runtime does not know.
    static std::vector<PlaneRows> PlaneLayout(int pixelFormat, std::uint32_t width, std::uint32_t height);

    // A new frame from the runtime's frame factory, its pixels uninitialised. Core::MemoryException when
    // the pixels cannot be had.
    static SP<Proc::IDataVideo> CreateFrame(int pixelFormat, const Conf::FrameInfo& info);
    // A copy of every pixel, made band by band on the runtime's threads.
    static SP<Proc::IDataVideo> CopyFrame(const Proc::IDataVideo& frame);
    // A header over the pixels of plane 0 of a packed frame (no copy): one element a pixel, as many
    // channels as the pixel has bytes. The const form is for reading only.
    static cv::Mat PixelView(Proc::IDataVideo& frame);
    static cv::Mat PixelView(const Proc::IDataVideo& frame);
    // Copies the rows [first, first + count) of every plane of src into dst; both frames have one format
    // and one size. Rows of subsampled planes follow the chroma grid.
    static void CopyRows(const Proc::IDataVideo& src, Proc::IDataVideo& dst, std::uint32_t first,
                         std::uint32_t count);
    // Whether the first plane of a lies inside the pixels of b (a view of b, or b itself).
    static bool SharesPixels(const Proc::IDataVideo& a, const Proc::IDataVideo& b);
    // A second frame over the pixels of the rectangle (no copy); the rectangle is clipped to the frame.
    static SP<Proc::IDataVideo> ShareRegion(const Proc::IDataVideo& frame, std::uint32_t x, std::uint32_t y,
                                            std::uint32_t width, std::uint32_t height);

    // Calls body(first, count) for consecutive bands of rows covering [0, rows), in parallel on at most
    // the runtime's CPU budget of threads. The first exception of a band reaches the caller once every
    // band has ended; stop (when set) is asked before every band and ends the loop early when true.
    static void ForEachBand(std::uint32_t rows, std::uint32_t bandRows,
                            const std::function<void(std::uint32_t, std::uint32_t)>& body,
                            const std::function<bool()>& stop = nullptr);
    // Rows per band for a frame whose rows are rowBytes long: bands of about a megabyte, or less so that
    // there are two bands for every thread of the pool, and at least 8 rows.
    static std::uint32_t GetBandRows(std::uint64_t rowBytes, std::uint32_t rows);
    // The runtime's CPU budget.
    static int GetThreadBudget();

    // Runs one effect of the runtime (its default implementation) on the frame; the result replaces the
    // frame.
    static void RunEffect(const Proc::Settings& settings, SP<Proc::IDataVideo>& frame);
    // The frame in one of the formats (the first when pickNearest is false and the frame is in none of
    // them); the frame itself when it already is. Alpha that the format drops lies over pad.
    static SP<Proc::IDataVideo> Convert(const SP<Proc::IDataVideo>& frame, const std::vector<int>& formats,
                                        bool pickNearest, const Proc::Color& pad);
    // The frame in the working format; the frame itself when it already is.
    static SP<Proc::IDataVideo> ToWorkingFormat(const SP<Proc::IDataVideo>& frame);

    // Bytes the frame's planes take (rows times stride).
    static std::uint64_t GetFrameBytes(const Proc::IDataVideo& frame);
    // The smallest alpha value of the frame; 255 for a frame without alpha.
    static std::uint8_t GetMinAlpha(const Proc::IDataVideo& frame);
    static bool HasAlpha(const Proc::IDataVideo& frame);
};

}  // namespace DovizIded
}  // namespace Zelbor
