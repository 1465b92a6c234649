#include "ColourChannels.h"
#include "ColourFrame.h"
#include "DctShrinkage.h"
#include "ElementwiseBands.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectStopped.h>
#include <BaseRuntime/Progress/IProgressController.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectBlurAdaptive;
using Proc::SettingsEffectDenoiseChromaLuma;
using Proc::SettingsEffectDenoiseDct;
using Proc::SettingsEffectDenoiseOvercompleteWavelet;

// Strengths and deviations above this (in 8-bit levels) flatten every picture alike; values from presets
// and project files are kept to it. NaN and negative values become 0 (nothing is done).
double LimitStrength(double value)
{
    return value > 0.0 ? std::min(value, 1000.0) : 0.0;
}

// Runs denoise on the colours of a frame (grey, or blue, green, red) and writes the result back; the
// size and format stay and a fourth channel (alpha or unused) keeps its bytes. denoise(colours, result)
// makes result of the colours' size and type; operations that may write over what they read are given
// the colours as their result (inPlace), which saves a copy of the picture.
void DenoiseColours(Proc::IDataVideo& frame, bool inPlace,
                    const std::function<void(const cv::Mat& colours, cv::Mat& result)>& denoise)
{
    ColourFrame colours(frame);
    cv::Mat& pixels = colours.Pixels();
    if (pixels.empty())
        return;
    if (pixels.channels() == 4) {
        cv::Mat bgr;
        cv::cvtColor(pixels, bgr, cv::COLOR_BGRA2BGR);
        cv::Mat result;
        denoise(bgr, inPlace ? bgr : result);
        StoreColoursKeepingFourth(inPlace ? bgr : result, pixels);
    } else if (inPlace) {
        denoise(pixels, pixels);
    } else {
        cv::Mat result;
        denoise(pixels, result);
        result.copyTo(pixels);
    }
    colours.Store();
}

// The rows on either side of a pixel that its non-local-means result reads: half the template window (7)
// and half the search window (21) of OpenCV's defaults.
constexpr int NON_LOCAL_MEANS_REACH = 7 / 2 + 21 / 2;
// Large pictures are denoised in strips of at least this many rows, each with the rows it reads on either
// side: between strips the run reports its progress and hears a stop request. A strip of real rows on
// either side gives each of its own rows what the whole picture gives them.
constexpr int NON_LOCAL_MEANS_STRIP_ROWS = 512;

// A run of long work in steps, told to a progress controller: a stop request heard before a step (or at
// the end) tells the progress that the run ended (its view closes, and the request is taken) and throws
// EffectStopped, so that the caller learns that there is no result. A request made before the run is
// heard before the start is told, which would take it back.
class ProgressSteps
{
public:
    ProgressSteps(Core::IProgressController& progress, long long steps, const char* what)
        : m_progress(progress), m_what(what)
    {
        StopWhenAsked();
        m_progress.Notify(Core::NotifyStarted);
        m_progress.SetMaximum(steps);
        m_progress.SetProgress(0);
    }
    // Before a step.
    void Next() { StopWhenAsked(); }
    // Tells that work which heard the stop request ended the run.
    [[noreturn]] void Stopped()
    {
        m_progress.Notify(Core::NotifyStopped);
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectStopped(std::string(m_what) + " was stopped")));
    }
    // After a step.
    void Done() { m_progress.IncProgress(1); }
    void Finish()
    {
        StopWhenAsked();
        m_progress.Notify(Core::NotifyFinished);
    }

private:
    void StopWhenAsked()
    {
        if (m_progress.CheckForStop())
            Stopped();
    }

    Core::IProgressController& m_progress;
    const char* m_what;
};

// Non-local-means denoise of colours (grey, or blue, green and red) into result, strip by strip. A stop
// request heard before a strip ends the run with EffectStopped.
void NonLocalMeansInStrips(const cv::Mat& colours, cv::Mat& result, float luma, float chroma,
                           Core::IProgressController& progress)
{
    const int strips = std::max(1, colours.rows / NON_LOCAL_MEANS_STRIP_ROWS);
    ProgressSteps steps(progress, strips, "The non-local-means denoise");
    result.create(colours.size(), colours.type());
    for (int strip = 0; strip < strips; ++strip) {
        steps.Next();
        const int first = static_cast<int>(static_cast<long long>(colours.rows) * strip / strips);
        const int end = static_cast<int>(static_cast<long long>(colours.rows) * (strip + 1) / strips);
        const int from = std::max(0, first - NON_LOCAL_MEANS_REACH);
        const int to = std::min(colours.rows, end + NON_LOCAL_MEANS_REACH);
        const cv::Mat read = colours.rowRange(from, to);
        cv::Mat denoised;
        if (colours.channels() == 1)
            cv::fastNlMeansDenoising(read, denoised, luma);
        else
            cv::fastNlMeansDenoisingColored(read, denoised, luma, chroma);
        denoised.rowRange(first - from, end - from).copyTo(result.rowRange(first, end));
        steps.Done();
    }
    steps.Finish();
}

// Non-local-means denoise of luma and chroma apart (OpenCV's fastNlMeansDenoisingColored: LumaStrength
// is its h, ChromaStrength its hColor; grey frames take LumaStrength alone). It runs strip by strip with
// its progress reported; stopped, it leaves the frame as it was and throws EffectStopped.
class DenoiseChromaLuma : public OperationOneInput<SettingsEffectDenoiseChromaLuma>
{
public:
    DenoiseChromaLuma(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectDenoiseChromaLuma(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectDenoiseChromaLuma& s = GetCurrentSettings();
        const float luma = static_cast<float>(LimitStrength(s.LumaStrength));
        const float chroma = static_cast<float>(LimitStrength(s.ChromaStrength));
        if (luma <= 0.0f && chroma <= 0.0f)
            return;
        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        Core::IProgressController& progress = *GetProgressController();
        cv::Mat result;
        if (pixels.channels() == 4) {
            cv::Mat bgr;
            cv::cvtColor(pixels, bgr, cv::COLOR_BGRA2BGR);
            NonLocalMeansInStrips(bgr, result, luma, chroma, progress);
            StoreColoursKeepingFourth(result, pixels);
        } else {
            NonLocalMeansInStrips(pixels, result, luma, chroma, progress);
            result.copyTo(pixels);
        }
        colours.Store();
    }
};

// Shrinkage of the discrete cosine transform over sliding blocks (OpenCV's xphoto::dctDenoising, through
// DctShrinkage, which needs a few copies of the picture where OpenCV needs a kilobyte a pixel); Sigma is
// the expected noise deviation in 8-bit levels. Its progress goes by rows of blocks of each plane; stopped,
// it leaves the frame as it was and throws EffectStopped.
class DenoiseDct : public OperationOneInput<SettingsEffectDenoiseDct>
{
public:
    DenoiseDct(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectDenoiseDct(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const double sigma = LimitStrength(GetCurrentSettings().Sigma);
        if (sigma <= 0.0)
            return;
        // The transform works on blocks of 16 pixels: smaller images are left as they are.
        Core::IProgressController& progress = *GetProgressController();
        DenoiseColours(*frame, true, [&](const cv::Mat& colours, cv::Mat& result) {
            ProgressSteps steps(progress, std::max(1LL, DctShrinkage::RowsOfWork(colours)),
                                "The DCT denoise");
            const bool done = m_shrinkage.Apply(colours, result, sigma, [&progress](int rows) {
                progress.IncProgress(rows);
                return !progress.CheckForStop();
            });
            // A stopped run lets its work images go too.
            if (!done || FrameSize(*frame).area() > static_cast<int>(KEPT_WORK_PIXELS))
                m_shrinkage.Release();
            if (!done)
                steps.Stopped();
            // The result is written: a stop asked now comes too late to keep the frame as it was.
            progress.Notify(Core::NotifyFinished);
        });
    }

private:
    DctShrinkage m_shrinkage;
};

// The deviation that unit white noise keeps in the detail plane of each level of the B3-spline
// stationary wavelet transform below; deeper levels halve it.
constexpr double LEVEL_NOISE[] = {0.8908, 0.2007, 0.0856, 0.0413, 0.0205, 0.0103, 0.0052, 0.0026};

double LevelNoise(int level)
{
    constexpr int known = static_cast<int>(sizeof(LEVEL_NOISE) / sizeof(LEVEL_NOISE[0]));
    return level < known ? LEVEL_NOISE[level] : LEVEL_NOISE[known - 1] / std::pow(2.0, level - known + 1);
}

// A shrinkage that moves no sample by more than this many levels changes nothing that shows.
constexpr double SMALLEST_THRESHOLD = 0.25;

// The B3-spline kernel (1 4 6 4 1) / 16 with 2^level - 1 holes between its taps.
cv::Mat DilatedKernel(int level)
{
    const int step = 1 << level;
    cv::Mat kernel = cv::Mat::zeros(4 * step + 1, 1, CV_32F);
    const float taps[] = {1.0f / 16, 4.0f / 16, 6.0f / 16, 4.0f / 16, 1.0f / 16};
    for (int i = 0; i < 5; ++i)
        kernel.at<float>(i * step) = taps[i];
    return kernel;
}

// Non-negative garrote shrinkage of detail: values within threshold of 0 become 0, larger ones lose
// threshold² / value, so that noise goes while the large values of edges stay nearly whole.
void Shrink(cv::Mat& detail, float threshold)
{
    cv::Mat squares;
    cv::multiply(detail, detail, squares);
    cv::Mat kept;
    cv::divide(threshold * threshold, cv::max(squares, 1e-12f), kept);
    kept = 1.0f - kept;
    cv::max(kept, 0.0f, kept);
    cv::multiply(detail, kept, detail);
}

// The levels that ShrinkChannel runs on a channel whose smaller side is extent: those before the first
// whose kernel spans the image or whose threshold is below SMALLEST_THRESHOLD.
int LevelsRun(int extent, int depth, double strength)
{
    if (strength <= 0.0)
        return 0;
    int level = 0;
    while (level < depth && strength * LevelNoise(level) >= SMALLEST_THRESHOLD && 4 * (1 << level) < extent)
        ++level;
    return level;
}

// One channel (float, 8-bit levels) denoised by the stationary wavelet transform: at each level the
// channel is smoothed by the dilated B3 spline (sepFilter2D), the difference is the level's detail,
// which is shrunk (garrote) by strength times the deviation unit noise keeps at that level, and the channel
// becomes the sum of the shrunk details and the last smooth. Levels whose kernel spans the image, or
// whose threshold is below SMALLEST_THRESHOLD, end the decomposition. Each level is a step of the run.
void ShrinkChannel(cv::Mat& channel, int depth, double strength, ProgressSteps& steps)
{
    const int levels = LevelsRun(std::min(channel.rows, channel.cols), depth, strength);
    if (levels == 0)
        return;
    cv::Mat smooth = channel;
    cv::Mat result = cv::Mat::zeros(channel.size(), CV_32F);
    for (int level = 0; level < levels; ++level) {
        const double threshold = strength * LevelNoise(level);
        steps.Next();
        const cv::Mat kernel = DilatedKernel(level);
        cv::Mat next;
        cv::sepFilter2D(smooth, next, CV_32F, kernel, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_REFLECT);
        cv::Mat detail = smooth - next;
        Shrink(detail, static_cast<float>(threshold));
        result += detail;
        smooth = next;
        steps.Done();
    }
    result += smooth;
    channel = result;
}

// Stationary (overcomplete) wavelet shrinkage of luma and chroma apart, in the YCrCb space; Depth levels
// at most (a Depth below 1 does nothing), LumaStrength and ChromaStrength are the noise deviations, in
// 8-bit levels, that the shrinkage of each removes. Its progress goes level by level; stopped, it leaves the
// frame as it was and throws EffectStopped.
class DenoiseOvercompleteWavelet : public OperationOneInput<SettingsEffectDenoiseOvercompleteWavelet>
{
public:
    DenoiseOvercompleteWavelet(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectDenoiseOvercompleteWavelet(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectDenoiseOvercompleteWavelet& s = GetCurrentSettings();
        const int depth = std::min(s.Depth, 16);
        const double luma = LimitStrength(s.LumaStrength);
        const double chroma = LimitStrength(s.ChromaStrength);
        if (depth < 1 || (luma <= 0.0 && chroma <= 0.0))
            return;
        // The levels of each channel are the run's steps; the frame is written once all have run.
        DenoiseColours(*frame, true, [&](const cv::Mat& colours, cv::Mat& result) {
            // The levels each channel runs are the steps: the bar fills as the work goes.
            const int extent = std::min(colours.rows, colours.cols);
            const long long levels = colours.channels() == 1 ? LevelsRun(extent, depth, luma)
                                                             : LevelsRun(extent, depth, luma) +
                                                                   2LL * LevelsRun(extent, depth, chroma);
            ProgressSteps steps(*GetProgressController(), std::max(1LL, levels), "The wavelet denoise");
            if (colours.channels() == 1) {
                cv::Mat channel;
                colours.convertTo(channel, CV_32F);
                ShrinkChannel(channel, depth, luma, steps);
                steps.Finish();
                channel.convertTo(result, CV_8U);
                return;
            }
            cv::Mat ycrcb;
            cv::cvtColor(colours, ycrcb, cv::COLOR_BGR2YCrCb);
            ycrcb.convertTo(ycrcb, CV_32F);
            std::vector<cv::Mat> channels;
            cv::split(ycrcb, channels);
            ShrinkChannel(channels[0], depth, luma, steps);
            ShrinkChannel(channels[1], depth, chroma, steps);
            ShrinkChannel(channels[2], depth, chroma, steps);
            steps.Finish();
            cv::merge(channels, ycrcb);
            ycrcb.convertTo(ycrcb, CV_8U);
            cv::cvtColor(ycrcb, result, cv::COLOR_YCrCb2BGR);
        });
    }
};

// The adaptive blur filters strips of at least this many rows, and a picture in this many strips at most.
constexpr int BILATERAL_STRIP_ROWS = 64;
constexpr int BILATERAL_STRIPS = 64;

// The adaptive (bilateral) blur: OpenCV's bilateralFilter over a window of 2 × round(Radius) + 1 pixels,
// with Radius as the spatial and Sigma as the colour deviation. A radius below half a pixel or a Sigma
// near 0 leaves the frame as it is. It runs strip by strip (each strip reads the real rows around it, so
// every row gets what the whole picture gives it) with its progress reported; stopped, it leaves the frame
// as it was and throws EffectStopped.
class BlurAdaptive : public OperationOneInput<SettingsEffectBlurAdaptive>
{
public:
    BlurAdaptive(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectBlurAdaptive(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectBlurAdaptive& s = GetCurrentSettings();
        if (s.IsEmpty() || !(s.Radius > 0.0) || !(s.Sigma > 0.0))
            return;
        const double sigmaColour = LimitStrength(s.Sigma);
        const double radius = std::min(LimitToExtent(s.Radius, FrameSize(*frame)), 50.0);
        const int diameter = 2 * static_cast<int>(std::lround(radius)) + 1;
        if (diameter < 3)
            return;
        // The filter reads its input while it writes: the result is a picture of its own.
        DenoiseColours(*frame, false, [&](const cv::Mat& colours, cv::Mat& result) {
            const int strips = std::clamp(colours.rows / BILATERAL_STRIP_ROWS, 1, BILATERAL_STRIPS);
            ProgressSteps steps(*GetProgressController(), strips, "The adaptive blur");
            result.create(colours.size(), colours.type());
            for (int strip = 0; strip < strips; ++strip) {
                steps.Next();
                const int first = static_cast<int>(static_cast<long long>(colours.rows) * strip / strips);
                const int end = static_cast<int>(static_cast<long long>(colours.rows) * (strip + 1) / strips);
                // A strip of the picture borders on its real rows: the filter reads them as OpenCV does
                // for the whole picture.
                cv::Mat rows = result.rowRange(first, end);
                cv::bilateralFilter(colours.rowRange(first, end), rows, diameter, sigmaColour, radius);
                steps.Done();
            }
            steps.Finish();
        });
    }
};

const OperationDeclaration<DenoiseChromaLuma> DENOISE_CHROMA_LUMA_OPERATION(
    SettingsEffectDenoiseChromaLuma::CLASS_ID);
const OperationDeclaration<DenoiseDct> DENOISE_DCT_OPERATION(SettingsEffectDenoiseDct::CLASS_ID);
const OperationDeclaration<DenoiseOvercompleteWavelet> DENOISE_OVERCOMPLETE_WAVELET_OPERATION(
    SettingsEffectDenoiseOvercompleteWavelet::CLASS_ID);
const OperationDeclaration<BlurAdaptive> BLUR_ADAPTIVE_OPERATION(SettingsEffectBlurAdaptive::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
