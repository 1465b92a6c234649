// The grey overlay of the background-removal brushes on a 24 MP selection mask: the per-pixel pass that
// makes the alpha plane and the premultiplied black image made of that plane, as the tool runs them, beside
// OpenCV doing the same with compare and bitwise_and over the same planes and mixChannels for the insertion
// (the baseline).
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackground.h>

#include <Testing/RuntimeEffectsBench.h>

#include <EditCore/Drawer/BrushConstants.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

using namespace Zelbor;
using DovizIded::BrushConstants;

SP<Proc::IDataVideo> MakePlane()
{
    Conf::FrameInfo info;
    info.width = Testing::BENCH_WIDTH;
    info.height = Testing::BENCH_HEIGHT;
    return Testing::GetRuntimeEffects().frames->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
}

cv::Mat AsGrayMat(const SP<Proc::IDataVideo>& frame)
{
    const Proc::Plane plane = frame->GetPlane(0);
    return cv::Mat(int(plane.rows), int(plane.widthBytes), CV_8UC1, plane.data, std::size_t(plane.stride));
}

// A mask with an object in the middle, background marks around it and unmarked pixels between, and an
// outline plane with the object's border drawn.
struct Planes
{
    Planes() : mask(MakePlane()), lines(MakePlane()), alpha(MakePlane())
    {
        cv::Mat m = AsGrayMat(mask);
        m.setTo(0);
        m(cv::Rect(0, 0, Testing::BENCH_WIDTH, 600)).setTo(BrushConstants::INDEX_SELECT_BACKGROUND);
        m(cv::Rect(1500, 1000, 3000, 2000)).setTo(BrushConstants::INDEX_SELECT_FOUND);
        m(cv::Rect(2500, 1500, 1000, 1000)).setTo(BrushConstants::INDEX_SELECT_FOREGROUND);
        cv::Mat l = AsGrayMat(lines);
        l.setTo(0);
        cv::rectangle(l, cv::Rect(1500, 1000, 3000, 2000), cv::Scalar(255), 1);
    }
    void Reset() { AsGrayMat(lines).copyTo(AsGrayMat(alpha)); }

    SP<Proc::IDataVideo> mask;
    SP<Proc::IDataVideo> lines;
    SP<Proc::IDataVideo> alpha;
};

void BM_ToolGreyOverlay(benchmark::State& state)
{
    Planes planes;
    for (auto _ : state) {
        state.PauseTiming();
        planes.Reset();
        state.ResumeTiming();
        Tirvane::TirvaneBackgroundRemove::DrawingToolBackground::ComputeOverlayAlpha(*planes.mask,
                                                                                     *planes.alpha);
        const QImage overlay =
            Tirvane::TirvaneBackgroundRemove::DrawingToolBackground::OverlayImage(*planes.alpha);
        benchmark::DoNotOptimize(overlay.constBits());
    }
}
BENCHMARK(BM_ToolGreyOverlay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: 128 where the mask is not background and the line plane is 0, then the plane put into
// a transparent BGRA frame of the same factory.
void BM_OpenCvGreyOverlay(benchmark::State& state)
{
    Planes planes;
    cv::Mat notBackground;
    cv::Mat offLine;
    Conf::FrameInfo info;
    info.width = Testing::BENCH_WIDTH;
    info.height = Testing::BENCH_HEIGHT;
    for (auto _ : state) {
        state.PauseTiming();
        planes.Reset();
        state.ResumeTiming();
        const cv::Mat mask = AsGrayMat(planes.mask);
        cv::Mat alpha = AsGrayMat(planes.alpha);
        cv::compare(mask, cv::Scalar(BrushConstants::INDEX_SELECT_BACKGROUND), notBackground, cv::CMP_NE);
        cv::compare(alpha, cv::Scalar(0), offLine, cv::CMP_EQ);
        cv::bitwise_and(notBackground, offLine, alpha);
        cv::bitwise_and(alpha, cv::Scalar(0x80), alpha);
        const SP<Proc::IDataVideo> overlay =
            Testing::GetRuntimeEffects().frames->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
        cv::Mat bgra = Testing::AsMat(overlay);
        bgra.setTo(cv::Scalar(0, 0, 0, 0));
        const int pairs[] = {0, 3};
        cv::mixChannels(&alpha, 1, &bgra, 1, pairs, 1);
        benchmark::DoNotOptimize(overlay.get());
    }
}
BENCHMARK(BM_OpenCvGreyOverlay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
