#pragma once

// What the neural-effect tests share: the processing runtime with its own effects, the image effects (tile
// cutter and stitcher) and this plug-in, loaded by name as the editor loads them; the test models in the
// downloaded libraries; frames made pixel by pixel.

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Exceptions/ImageFxException.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Property.h>

#include <Testing/TestModels.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {

inline void StartNeuralRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Core::CoreManager& manager = Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
            "RuntimeFx", "ImageFx", "NetFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    });
}

inline SP<const IEffectFactory> Effects()
{
    StartNeuralRuntime();
    return Core::CoreManager::Instance().GetEffectFactory();
}

inline SP<const IFactoryDataVideo> Frames()
{
    StartNeuralRuntime();
    return Core::CoreManager::Instance().GetDataVideoFFFactory();
}

inline SP<IOneInputEffectVideo> Create(const std::string& classId)
{
    return Effects()->CreateOneInputEffect(classId, ImplNames::DEFAULT, nullptr);
}

// A frame of the format whose byte x of row y is value(x, y).
inline SP<IDataVideo> MakeFrame(int format, std::uint32_t width, std::uint32_t height,
                                const std::function<int(std::uint32_t, std::uint32_t)>& value)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<IDataVideo> frame = Frames()->CreateDataVideo(format, &info);
    const Plane plane = frame->GetPlane(0);
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
            *plane.GetOffsetPtr(x, y) = static_cast<std::uint8_t>(value(x, y));
    }
    return frame;
}

// Varied bytes: neighbours differ, so that shifted or swapped pixels show.
inline SP<IDataVideo> Varied(int format, std::uint32_t width, std::uint32_t height)
{
    return MakeFrame(format, width, height, [](std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 7 + y * 13 + (x * y) % 11) % 256);
    });
}

inline std::vector<std::uint8_t> Bytes(const IDataVideo& frame)
{
    const ConstPlane plane = frame.GetPlane(0);
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        bytes.insert(bytes.end(), plane.GetOffsetPtr(0, y), plane.GetOffsetPtr(0, y) + plane.widthBytes);
    return bytes;
}

inline std::uint64_t ProcessedCount(const IEffect& effect)
{
    return effect.GetStatistic()["count"].GetUInt();
}

inline std::string FirstLine(const std::exception& e)
{
    const std::string text = e.what();
    return text.substr(0, text.find('\n'));
}

// The image-effect error code fn throws, -1 for another exception, 0 for none.
template <class Fn>
int ImageFxCode(Fn fn, std::string* filename = nullptr)
{
    try {
        fn();
    } catch (const Exception& e) {
        const ImageFxError* code = boost::get_error_info<TagImageFxErrorCode>(e);
        const std::string* file = boost::get_error_info<TagFilename>(e);
        if (filename && file)
            *filename = *file;
        return code ? static_cast<int>(*code) : -1;
    } catch (...) {
        return -1;
    }
    return 0;
}

// The test models for the whole test executable.
inline const Zelbor::Testing::TestModels& Models()
{
    static const Zelbor::Testing::TestModels models("ZelborNetFxTests", "NetFx");
    return models;
}

class NeuralEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartNeuralRuntime();
        if (!Models().Unavailable().empty())
            GTEST_SKIP() << Models().Unavailable();
    }
};

}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
