#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Zelbor;
using namespace Zelbor::Proc;

namespace {

constexpr std::uint32_t WIDTH = 6000;
constexpr std::uint32_t HEIGHT = 4000;
constexpr std::size_t BYTES = std::size_t{WIDTH} * HEIGHT * 4;

// A 24-megapixel BGRA photo: new frame, Fill, then Clone(CopyData). As in an edit, where every step
// makes a photo and drops another of the same size, the frames of one iteration are dropped before the
// next makes its own; the first frames of the process (an untimed round) get fresh pages.
void BM_AllocateFillCopyFrame(benchmark::State& state)
{
    const SP<IFactoryDataVideo> factory(new FactoryDataVideo);
    Conf::FrameInfo info;
    info.width = WIDTH;
    info.height = HEIGHT;
    const auto fillAndCopy = [&] {
        const SP<IDataVideo> frame = factory->CreateDataVideo(PIX_FMT_BGRA, &info);
        frame->Fill(Color(10, 20, 30, 255));
        const SP<IDataVideo> copy = frame->Clone(IDataVideo::CopyData);
        benchmark::DoNotOptimize(copy->GetPlane(0).data);
        benchmark::ClobberMemory();
    };
    fillAndCopy();
    for (auto _ : state)
        fillAndCopy();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(BYTES));
}
BENCHMARK(BM_AllocateFillCopyFrame)->Unit(benchmark::kMillisecond);

// The floor: one memcpy of the same bytes between buffers that are already in memory.
void BM_MemcpySameBytes(benchmark::State& state)
{
    std::vector<std::uint8_t> source(BYTES, 1);
    std::vector<std::uint8_t> target(BYTES, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), BYTES);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(BYTES));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
