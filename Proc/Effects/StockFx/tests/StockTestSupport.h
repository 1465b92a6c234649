#pragma once

// The processing runtime with its own effects and the stock effects registered in it, once per process.

#include <StockFx/Registrator.h>

#include <Testing/ProcessingRuntime.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <cstdint>
#include <functional>
#include <mutex>

namespace Zelbor {
namespace Proc {
namespace Testing {

inline void StartStockRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Zelbor::Testing::StartProcessingRuntime();
        Registrator(Core::CoreManager::Instance().GetEffectRegistry().get());
    });
}

inline SP<const IEffectFactory> StockEffects()
{
    StartStockRuntime();
    return Core::CoreManager::Instance().GetEffectFactory();
}

inline SP<const IFactoryDataVideo> StockFrames()
{
    StartStockRuntime();
    return Core::CoreManager::Instance().GetDataVideoFFFactory();
}

// A BGRA frame whose pixel (x, y) is colour(x, y) as four bytes B, G, R, A.
inline SP<IDataVideo> BgraFrame(std::uint32_t width, std::uint32_t height,
                                const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& colour)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<IDataVideo> frame = StockFrames()->CreateDataVideo(PIX_FMT_BGRA, &info);
    const Plane plane = frame->GetPlane(0);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            std::uint8_t* p = plane.GetOffsetPtr(4 * x, y);
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c >> 16);
            p[3] = static_cast<std::uint8_t>(c >> 24);
        }
    }
    return frame;
}

inline std::uint64_t CountOf(const IEffect& effect)
{
    return effect.GetStatistic()["count"].GetUInt();
}

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
