#pragma once

// What the geometry, colour and blending tests share: the plug-in registered into a runtime registry
// as the runtime loads it, effects made by the effect factory as callers make them, and small frames
// built and read pixel by pixel.

#include <RuntimeFx/Registrator.h>

#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/Settings.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace GeometryTesting {

using namespace Zelbor;
using namespace Zelbor::Proc;

// The effect plug-in registered under the runtime's own plug-in name, with its factories.
struct Runtime
{
    SP<EffectRegistry> registry{new EffectRegistry()};
    SP<const IFactoryDataVideo> frames{new FactoryDataVideo()};
    SP<EffectFactory> factory{new EffectFactory(registry, frames)};

    Runtime()
    {
        SP<IEffectRegistry> registrar = registry->CreateRegistrar(EffectRegistry::RUNTIME_PLUGIN);
        Registrator(registrar.get());
    }

    SP<IOneInputEffectVideo> One(const Settings& settings) const
    {
        SP<IOneInputEffectVideo> effect =
            factory->CreateOneInputEffect(settings.GetClassId(), ImplNames::DEFAULT, SP<IRefCountable>());
        effect->SetSettings(settings);
        return effect;
    }

    SP<ITwoInputEffectVideo> Two(const Settings& settings) const
    {
        SP<ITwoInputEffectVideo> effect =
            factory->CreateTwoInputEffect(settings.GetClassId(), ImplNames::DEFAULT, SP<IRefCountable>());
        effect->SetSettings(settings);
        return effect;
    }

    SP<IDataVideo> Frame(int format, std::uint32_t width, std::uint32_t height, std::int32_t aspectNum = 1,
                         std::int32_t aspectDen = 1) const
    {
        Conf::FrameInfo info;
        info.width = width;
        info.height = height;
        info.aspectNum = aspectNum;
        info.aspectDen = aspectDen;
        return frames->CreateDataVideo(format, &info);
    }
};

// The one runtime of a test executable.
inline const Runtime& GetRuntime()
{
    static const Runtime runtime;
    return runtime;
}

inline const PixFmtDescription& Describe(int format)
{
    return *PixFmtDescription::Find(format);
}

inline std::uint8_t* BytePtr(IDataVideo& frame, int plane, std::uint32_t xBytes, std::uint32_t y)
{
    return frame.GetPlane(plane).GetOffsetPtr(xBytes, y);
}

inline std::uint8_t ByteAt(const IDataVideo& frame, int plane, std::uint32_t xBytes, std::uint32_t y)
{
    return *frame.GetPlane(plane).GetOffsetPtr(xBytes, y);
}

// Sets every pixel of plane 0 (bytes per pixel of the format): value(x, y, byte).
inline void Paint(IDataVideo& frame, const std::function<int(int, int, int)>& value)
{
    const PixFmtDescription& description = Describe(frame.GetPixelFormat());
    const int bytes = description.bytesPerPixel[0];
    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    for (std::uint32_t y = 0; y < info.height; ++y) {
        for (std::uint32_t x = 0; x < info.width; ++x) {
            for (int c = 0; c < bytes; ++c)
                *BytePtr(frame, 0, x * bytes + c, y) = static_cast<std::uint8_t>(value(x, y, c));
        }
    }
}

// Every byte of every plane (palette excluded) set to the plane's own value.
inline void FillPlanes(IDataVideo& frame, const std::vector<int>& values)
{
    const PixFmtDescription& description = Describe(frame.GetPixelFormat());
    for (int p = 0; p < description.planes; ++p) {
        if ((description.flags & PixFmtDescription::FLAG_PALETTE) != 0 && p == 1)
            continue;
        const Plane plane = frame.GetPlane(p);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                *plane.GetOffsetPtr(x, y) = static_cast<std::uint8_t>(values[static_cast<std::size_t>(p)]);
        }
    }
}

// Plane 0 as rows of bytes.
inline std::vector<std::vector<int>> Rows(const IDataVideo& frame, int plane = 0)
{
    std::vector<std::vector<int>> rows;
    const ConstPlane view = frame.GetPlane(plane);
    for (std::uint32_t y = 0; y < view.rows; ++y) {
        std::vector<int> row;
        for (std::uint32_t x = 0; x < view.widthBytes; ++x)
            row.push_back(*view.GetOffsetPtr(x, y));
        rows.push_back(row);
    }
    return rows;
}

inline std::string FormatName(int format)
{
    const std::string name = Describe(format).name;
    return name[0] == '0' ? "x" + name.substr(1) : name;
}

}  // namespace GeometryTesting
