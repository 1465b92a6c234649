#include "ColourFrame.h"
#include "OperationTable.h"
#include "OperationTwoInput.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectMidEqualizer;
using Histogram = std::array<double, 256>;

Histogram Count(const cv::Mat& pixels, int channel)
{
    Histogram histogram{};
    const int channels = pixels.channels();
    for (int y = 0; y < pixels.rows; ++y) {
        const std::uint8_t* p = pixels.ptr<std::uint8_t>(y) + channel;
        for (int x = 0; x < pixels.cols; ++x, p += channels)
            histogram[*p] += 1.0;
    }
    double total = 0.0;
    for (double& bin : histogram) {
        total += bin;
        bin = total;
    }
    if (total > 0.0) {
        for (double& bin : histogram)
            bin /= total;
    }
    return histogram;
}

// The table that moves values by strength (0 to 1) toward those of equal rank in the reference.
std::array<std::uint8_t, 256> MatchTable(const Histogram& own, const Histogram& reference, double strength)
{
    std::array<std::uint8_t, 256> table{};
    int target = 0;
    for (int v = 0; v < 256; ++v) {
        while (target < 255 && reference[static_cast<std::size_t>(target)] < own[static_cast<std::size_t>(v)])
            ++target;
        table[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(std::clamp(std::lround(v + (target - v) * strength), 0L, 255L));
    }
    return table;
}

// Histogram matching with a strength: a new frame, of the first frame's size and format, whose colour
// channels move by Strength percent toward the values of equal rank in the second frame (any size;
// channel by channel, or by luma where one of the two is grey). The frame handed in and the frame it
// shares pixels with stay unchanged; alpha is copied. Strength 0 leaves the frame as it is.
class MidEqualizer : public OperationTwoInput<SettingsEffectMidEqualizer>
{
public:
    MidEqualizer(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationTwoInput(OPENCV_IMPL, SettingsEffectMidEqualizer(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override
    {
        if (!second)
            ThrowEffectError(GetEffectId() + " needs a second frame");
        const int strength = GetCurrentSettings().Strength;
        if (strength == 0)
            return;
        SP<Proc::IDataVideo> result = frame->Clone(Proc::IDataVideo::CopyData);
        ColourFrame colours(*result);
        cv::Mat& pixels = colours.Pixels();
        cv::Mat reference = ColourFrame::Read(*second);
        if (pixels.empty() || reference.empty()) {
            frame = result;
            return;
        }
        const int ownColours = std::min(pixels.channels(), 3);
        if (reference.channels() > 1 && ownColours == 1) {
            cv::Mat grey;
            cv::cvtColor(reference, grey,
                         reference.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
            reference = grey;
        }
        std::vector<std::array<std::uint8_t, 256>> tables;
        for (int c = 0; c < ownColours; ++c) {
            const int referenceChannel = reference.channels() == 1 ? 0 : c;
            tables.push_back(
                MatchTable(Count(pixels, c), Count(reference, referenceChannel), strength / 100.0));
        }
        const int channels = pixels.channels();
        cv::parallel_for_(cv::Range(0, pixels.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                std::uint8_t* p = pixels.ptr<std::uint8_t>(y);
                for (int x = 0; x < pixels.cols; ++x, p += channels) {
                    for (int c = 0; c < ownColours; ++c)
                        p[c] = tables[static_cast<std::size_t>(c)][p[c]];
                }
            }
        });
        colours.Store();
        frame = result;
    }
};

const OperationDeclaration<MidEqualizer> MID_EQUALIZER_OPERATION(Proc::SettingsEffectMidEqualizer::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
