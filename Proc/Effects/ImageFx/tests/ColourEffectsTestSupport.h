#pragma once

// What the colour-effect tests share: the processing runtime with its own effects (the colour-space
// converter and the blur the effects use), frames made sample by sample, and the runtime's converter as
// a reference.

#include <Testing/ProcessingRuntime.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/Settings.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Property/Property.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {

// Starts the runtime with its own effects once per process.
inline void StartRuntime()
{
    Zelbor::Testing::StartProcessingRuntime();
}

inline SP<const IEffectFactory> Effects()
{
    StartRuntime();
    return Core::CoreManager::Instance().GetEffectFactory();
}

inline SP<const IFactoryDataVideo> Frames()
{
    StartRuntime();
    return Core::CoreManager::Instance().GetDataVideoFFFactory();
}

// A frame of the format whose sample (byte column x of row y) of plane p is value(p, x, y).
inline SP<IDataVideo> MakeFrame(int format, std::uint32_t width, std::uint32_t height,
                                const std::function<int(int, std::uint32_t, std::uint32_t)>& value)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<IDataVideo> frame = Frames()->CreateDataVideo(format, &info);
    const int planes = GetPlanesCount(*frame);
    for (int p = 0; p < planes; ++p) {
        const Plane plane = frame->GetPlane(p);
        if (format == PIX_FMT_PAL8 && p == 1)
            continue;
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                *plane.GetOffsetPtr(x, y) = static_cast<std::uint8_t>(value(p, x, y));
        }
    }
    return frame;
}

// A frame of packed pixels of n bytes (n the format's bytes per pixel) whose pixel x of row y has the
// bytes pixel(x, y).
inline SP<IDataVideo> MakePacked(int format, std::uint32_t width, std::uint32_t height,
                                 const std::function<std::vector<int>(std::uint32_t, std::uint32_t)>& pixel)
{
    const int n = PixFmtDescription::Find(format)->bytesPerPixel[0];
    return MakeFrame(format, width, height, [&](int, std::uint32_t x, std::uint32_t y) {
        return pixel(x / static_cast<std::uint32_t>(n), y)[x % static_cast<std::uint32_t>(n)];
    });
}

inline int Sample(const IDataVideo& frame, int plane, std::uint32_t x, std::uint32_t y)
{
    return *frame.GetPlane(plane).GetOffsetPtr(x, y);
}

// The bytes of packed pixel x of row y.
inline std::vector<int> PixelAt(const IDataVideo& frame, std::uint32_t x, std::uint32_t y)
{
    const int n = PixFmtDescription::Find(frame.GetPixelFormat())->bytesPerPixel[0];
    std::vector<int> bytes;
    for (int i = 0; i < n; ++i)
        bytes.push_back(
            Sample(frame, 0, x * static_cast<std::uint32_t>(n) + static_cast<std::uint32_t>(i), y));
    return bytes;
}

// Every sample of every plane, row by row.
inline std::vector<std::uint8_t> Samples(const IDataVideo& frame, int plane)
{
    const ConstPlane view = frame.GetPlane(plane);
    std::vector<std::uint8_t> samples;
    for (std::uint32_t y = 0; y < view.rows; ++y)
        samples.insert(samples.end(), view.GetOffsetPtr(0, y), view.GetOffsetPtr(0, y) + view.widthBytes);
    return samples;
}

inline std::vector<std::vector<std::uint8_t>> AllSamples(const IDataVideo& frame)
{
    std::vector<std::vector<std::uint8_t>> planes;
    for (int p = 0; p < GetPlanesCount(frame); ++p)
        planes.push_back(Samples(frame, p));
    return planes;
}

// The frame in the first of the formats that fits it, by the runtime's converter.
inline SP<IDataVideo> Convert(const SP<IDataVideo>& frame, const std::vector<int>& formats)
{
    SP<IOneInputEffectVideo> converter =
        Effects()->CreateOneInputEffect(SettingsColorspaceConverter::CLASS_ID, ImplNames::DEFAULT, nullptr);
    SettingsColorspaceConverter settings(formats, true);
    settings.SetPadColor(0, 0, 0);
    converter->SetSettings(settings);
    SP<IDataVideo> result = frame;
    converter->Process(result);
    return result;
}

inline std::uint64_t ProcessedCount(const IEffect& effect)
{
    return effect.GetStatistic()["count"].GetUInt();
}

// A new effect of the creator with the settings, run once on the frame; count (when given) receives the
// effect's processed count afterwards.
template <class Creator>
SP<IDataVideo> RunOnce(Creator create, const Settings& settings, SP<IDataVideo> frame,
                       std::uint64_t* count = nullptr)
{
    SP<IOneInputEffectVideo> effect = create(Effects(), Frames());
    effect->SetSettings(settings);
    effect->Process(frame);
    if (count != nullptr)
        *count = ProcessedCount(*effect);
    return frame;
}

// The first line of an exception's text (the rest is the call stack).
inline std::string FirstLine(const std::exception& e)
{
    const std::string text = e.what();
    return text.substr(0, text.find('\n'));
}

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
