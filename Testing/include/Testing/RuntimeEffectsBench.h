#pragma once

// What the tools' benchmarks share: the effects of RuntimeFx created directly from their settings, a
// photo-like 6000 x 4000 frame, OpenCV views of frames, and a real document on the interface thread whose
// frame events can be waited for. Users link OpenCV, TirvaneUtil, AppFrame and MediaRuntime.
#include <Testing/ApplicationTestEnvironment.h>
#include <Testing/ToolPanelDocument.h>

#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <QCoreApplication>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

constexpr int BENCH_WIDTH = 6000;
constexpr int BENCH_HEIGHT = 4000;

// The processing runtime's effects and frames (RuntimeFx, started once per process).
class RuntimeEffects
{
public:
    RuntimeEffects()
    {
        StartProcessingRuntime();
        Core::CoreManager& manager = Core::CoreManager::Instance();
        m_effects = manager.GetEffectFactory();
        frames = manager.GetDataVideoFFFactory();
    }

    SP<Proc::IOneInputEffectVideo> Create(const Proc::Settings& settings) const
    {
        const std::vector<std::string> names = m_effects->GetImplementationNames(settings.GetClassId());
        SP<Proc::IOneInputEffectVideo> effect = m_effects->CreateOneInputEffect(
            settings.GetClassId(), names.empty() ? std::string() : names.front(), nullptr);
        effect->SetSettings(settings);
        return effect;
    }

    SP<Proc::IFactoryDataVideo> frames;

private:
    SP<Proc::IEffectFactory> m_effects;
};

inline RuntimeEffects& GetRuntimeEffects()
{
    static RuntimeEffects effects;
    return effects;
}

// A photo-like BGRA frame: smooth gradients, opaque.
inline SP<Proc::IDataVideo> MakeBenchFrame()
{
    Conf::FrameInfo info;
    info.width = BENCH_WIDTH;
    info.height = BENCH_HEIGHT;
    SP<Proc::IDataVideo> frame = GetRuntimeEffects().frames->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
    const Proc::Plane plane = frame->GetPlane(0);
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(BENCH_WIDTH); ++x) {
            std::uint8_t* pixel = row + x * 4;
            pixel[0] = static_cast<std::uint8_t>(x / 24);
            pixel[1] = static_cast<std::uint8_t>(y / 16);
            pixel[2] = static_cast<std::uint8_t>((x + y) / 40);
            pixel[3] = 255;
        }
    }
    return frame;
}

inline cv::Mat AsMat(const SP<Proc::IDataVideo>& frame)
{
    const Proc::Plane plane = frame->GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes) / 4, CV_8UC4, plane.data,
                   static_cast<std::size_t>(plane.stride));
}

// Runs the effect on the input, a new result each time.
inline void RunRuntimeEffect(benchmark::State& state, const Proc::Settings& settings)
{
    const SP<Proc::IDataVideo> input = MakeBenchFrame();
    const SP<Proc::IOneInputEffectVideo> effect = GetRuntimeEffects().Create(settings);
    for (auto _ : state) {
        SP<Proc::IDataVideo> frame = input;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame->GetPlane(0).data);
        benchmark::ClobberMemory();
    }
}

// Counts the frame events of a document on the interface thread.
class FrameEventCounter : public Tirvane::DrawerEventHandlerUI
{
public:
    int frames = 0;

protected:
    void HandleFrameInternal(const DrawerEventFrame&) override { ++frames; }
};

// The application object (once per process) and a real document of a BENCH_WIDTH x BENCH_HEIGHT image, or
// of the image given.
class BenchDocument
{
public:
    BenchDocument()
    {
        StartApplication();
        document = std::make_unique<ToolPanelDocument>(BENCH_WIDTH, BENCH_HEIGHT);
        document->document->RegisterDrawerEventHandler(&counter);
    }
    explicit BenchDocument(const QImage& image)
    {
        StartApplication();
        document = std::make_unique<ToolPanelDocument>(image);
        document->document->RegisterDrawerEventHandler(&counter);
    }
    ~BenchDocument() { document->document->UnregisterDrawerEventHandler(&counter); }

    // Runs the event loop until the document has reported one more frame than before.
    void WaitForFrame(int before)
    {
        while (counter.frames <= before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    FrameEventCounter counter;
    std::unique_ptr<ToolPanelDocument> document;

private:
    static void StartApplication()
    {
        static ApplicationTestEnvironment* environment = [] {
            auto* made = new ApplicationTestEnvironment("GlimmoraToolBench");
            made->SetUp();
            return made;
        }();
        (void)environment;
    }
};

}  // namespace Testing
}  // namespace Zelbor
