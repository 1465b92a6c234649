#pragma once

#include "ColourEffectsTestSupport.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace FrameTestKit {

using Zelbor::SP;
using Zelbor::Proc::IDataVideo;

// Starts the processing runtime with its own effects, once per process (the one start the colour-effect
// tests share).
inline void StartRuntime()
{
    Zelbor::Proc::Testing::StartRuntime();
}

// A new frame whose samples are value(plane, byte column, row).
inline SP<IDataVideo> MakeFrame(const Zelbor::Proc::IFactoryDataVideo& factory, int format,
                                std::uint32_t width, std::uint32_t height,
                                const std::function<std::uint8_t(int, std::uint32_t, std::uint32_t)>& value)
{
    Zelbor::Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<IDataVideo> frame = factory.CreateDataVideo(format, &info);
    for (int p = 0; p < IDataVideo::MAX_PLANES; ++p) {
        const Zelbor::Proc::Plane plane = frame->GetPlane(p);
        if (plane.IsEmpty())
            continue;
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                *plane.GetOffsetPtr(x, y) = value(p, x, y);
        }
    }
    return frame;
}

// The bytes of one plane, row after row, without padding.
inline std::vector<std::uint8_t> PlaneBytes(const IDataVideo& frame, int index)
{
    const Zelbor::Proc::ConstPlane plane = frame.GetPlane(index);
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        bytes.insert(bytes.end(), plane.GetOffsetPtr(0, y), plane.GetOffsetPtr(0, y) + plane.widthBytes);
    return bytes;
}

// Every plane's bytes.
inline std::vector<std::vector<std::uint8_t>> AllPlanes(const IDataVideo& frame)
{
    std::vector<std::vector<std::uint8_t>> planes;
    for (int p = 0; p < IDataVideo::MAX_PLANES && !frame.GetPlane(p).IsEmpty(); ++p)
        planes.push_back(PlaneBytes(frame, p));
    return planes;
}

inline std::uint8_t At(const IDataVideo& frame, int plane, std::uint32_t xBytes, std::uint32_t y)
{
    return *frame.GetPlane(plane).GetOffsetPtr(xBytes, y);
}

// The first line of an exception's text (the rest is the call stack).
inline std::string FirstLine(const std::exception& e)
{
    const std::string text = e.what();
    return text.substr(0, text.find('\n'));
}

}  // namespace FrameTestKit
