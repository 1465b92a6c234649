#pragma once

// What the document benchmarks share: the processing runtime with a table-lookup colour effect of the
// benchmarks' own, and a 24-megapixel photo.
//
// The lookup effect (implementation LOOKUP under the vibrance class id) adds the strength to blue, green
// and red through a table: one read and one write per byte, the cheapest a colour effect gets.

#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Bench {

constexpr std::uint32_t WIDTH = 6000;
constexpr std::uint32_t HEIGHT = 4000;
inline const std::string LOOKUP = "BENCH_LOOKUP";

class LookupEffect : public virtual Proc::IOneInputEffectVideo
{
public:
    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(); }
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const Proc::SettingsEffectVibrance&>(settings);
        for (int v = 0; v < 256; ++v)
            m_table[v] = static_cast<std::uint8_t>(std::min(255, std::max(0, v + m_settings.Strength)));
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void Process(SP<Proc::IDataVideo>& frame) override
    {
        const Proc::Plane plane = frame->GetPlane(0);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < plane.widthBytes; x += 4) {
                row[x] = m_table[row[x]];
                row[x + 1] = m_table[row[x + 1]];
                row[x + 2] = m_table[row[x + 2]];
            }
        }
    }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    Proc::SettingsEffectVibrance m_settings;
    std::array<std::uint8_t, 256> m_table{};
    RefCountImpl m_refCount;
};

// Starts the runtime once per process (the benchmarks of one executable share it) with LOOKUP added.
inline void StartRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        google::SetStderrLogging(google::GLOG_WARNING);
        Core::CoreManager& manager = Core::CoreManager::Instance();
        Core::CoreManager::Config config;
        // ImageFx: the details enhancement of the adjust tool's sliders.
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
            "RuntimeFx", "RuntimeFxOps", "ImageFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
        manager.GetEffectRegistry()->RegisterOneInputEffect(
            Proc::SettingsEffectVibrance::CLASS_ID, LOOKUP,
            [](const auto&, const auto&) { return SP<Proc::IOneInputEffectVideo>(new LookupEffect()); }, 0);
    });
}

inline SP<Proc::IDataVideo> MakeFrame(int format)
{
    Conf::FrameInfo info;
    info.width = WIDTH;
    info.height = HEIGHT;
    return Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(format, &info);
}

// A BGRA photo with a pattern in every channel, opaque.
inline SP<Proc::IDataVideo> MakePhoto()
{
    SP<Proc::IDataVideo> frame = MakeFrame(Proc::PIX_FMT_BGRA);
    const Proc::Plane plane = frame->GetPlane(0);
    for (std::uint32_t y = 0; y < HEIGHT; ++y) {
        std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < WIDTH; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(x * 7 + y);
            row[4 * x + 1] = static_cast<std::uint8_t>(x + y * 3);
            row[4 * x + 2] = static_cast<std::uint8_t>(x ^ y);
            row[4 * x + 3] = 255;
        }
    }
    return frame;
}

// The processor time the whole process (all its threads) spends per iteration, as the counter "cpu_ms":
// the work a step costs whatever else the machine runs, beside the wall-clock time that a loaded machine
// stretches. Made before the loop, Report after it.
class ProcessCpu
{
public:
    ProcessCpu() : m_start(Now()) {}

    void Report(benchmark::State& state) const
    {
        if (state.iterations() > 0)
            state.counters["cpu_ms"] = (Now() - m_start) * 1e3 / static_cast<double>(state.iterations());
    }

private:
    static double Now()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    double m_start;
};

// A memcpy of one BGRA photo: the yardstick the per-frame benchmarks are read against.
inline void BM_CopyFrame(benchmark::State& state)
{
    const std::size_t bytes = std::size_t{WIDTH} * HEIGHT * 4;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    const ProcessCpu cpu;
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    cpu.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// A memcpy of one photo of arg bytes a pixel, in bands of rows over all threads of the pool: the real
// floor of a pass over a frame.
inline void BM_Memcpy(benchmark::State& state)
{
    const std::size_t rowBytes = std::size_t{WIDTH} * static_cast<std::size_t>(state.range(0));
    const std::size_t bytes = rowBytes * HEIGHT;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    constexpr int BAND_ROWS = 64;
    const int bands = static_cast<int>((HEIGHT + BAND_ROWS - 1) / BAND_ROWS);
    for (auto _ : state) {
        cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
            const std::size_t first = std::size_t{static_cast<std::uint32_t>(range.start)} * BAND_ROWS;
            const std::size_t end =
                std::min<std::size_t>(HEIGHT, std::size_t{static_cast<std::uint32_t>(range.end)} * BAND_ROWS);
            std::memcpy(to.data() + first * rowBytes, from.data() + first * rowBytes,
                        (end - first) * rowBytes);
        });
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace Bench
}  // namespace DovizIded
}  // namespace Zelbor
