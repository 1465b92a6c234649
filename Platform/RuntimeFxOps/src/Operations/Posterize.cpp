#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectPosterize.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectPosterize;

// Posterize: the samples of one channel, or of every plane when Channel is -1, fall into ColorsNumber
// levels. Sample v lies in level min(n - 1, floor(n * (v / 255)^(1 / Gamma))), so Gamma 1 spaces the
// levels evenly; level k has the value 255 * (k / (n - 1))^Gamma (0 with a single level). A channel of
// 0 or more names a plane of a planar format, or a byte of the pixel of a packed one.
//
// Level values are written in place. Level indices (OutputIndices) are a map of the levels, not a
// picture: they go into a new frame of the same size and format, whose other samples are copied, and
// the frame handed in keeps its pixels.
class Posterize : public OperationOneInput<SettingsEffectPosterize>
{
public:
    Posterize(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectPosterize(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectPosterize& s = GetCurrentSettings();
        if (s.ColorsNumber < 1 || s.ColorsNumber > 256)
            ThrowEffectError(GetEffectId() + ": " + std::to_string(s.ColorsNumber) + " levels");
        const cv::Mat lut = MakeTable(s);
        SP<Proc::IDataVideo> target = s.OutputIndices ? frame->Clone(Proc::IDataVideo::CopyData) : frame;
        const Proc::PixFmtDescription& description = DescribeFormat(*target);
        const int planes = PixelPlaneCount(description);

        if (s.Channel < 0) {
            for (int plane = 0; plane < planes; ++plane)
                MapPlane(WrapPlane(*target, plane), lut);
        } else if (planes > 1) {
            if (s.Channel >= planes)
                ThrowEffectError(GetEffectId() + ": no plane " + std::to_string(s.Channel));
            MapPlane(WrapPlane(*target, s.Channel), lut);
        } else {
            cv::Mat pixels = WrapPlane(*target, 0);
            if (s.Channel >= pixels.channels())
                ThrowEffectError(GetEffectId() + ": no channel " + std::to_string(s.Channel));
            MapChannel(pixels, s.Channel, lut);
        }
        frame = target;
    }

private:
    static cv::Mat MakeTable(const SettingsEffectPosterize& s)
    {
        const int levels = s.ColorsNumber;
        const double gamma = s.Gamma > 0.0f ? s.Gamma : 1.0;
        cv::Mat lut(1, 256, CV_8U);
        for (int v = 0; v < 256; ++v) {
            const int level =
                std::min(levels - 1, static_cast<int>(std::floor(levels * std::pow(v / 255.0, 1.0 / gamma))));
            int value = level;
            if (!s.OutputIndices)
                value = levels == 1
                            ? 0
                            : static_cast<int>(std::lround(255.0 * std::pow(level / (levels - 1.0), gamma)));
            lut.at<std::uint8_t>(v) = static_cast<std::uint8_t>(value);
        }
        return lut;
    }

    static void MapPlane(cv::Mat plane, const cv::Mat& lut)
    {
        if (!plane.empty())
            cv::LUT(plane, lut, plane);
    }

    static void MapChannel(cv::Mat& pixels, int channel, const cv::Mat& lut)
    {
        const int channels = pixels.channels();
        const std::uint8_t* table = lut.ptr<std::uint8_t>();
        cv::parallel_for_(cv::Range(0, pixels.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                std::uint8_t* p = pixels.ptr<std::uint8_t>(y) + channel;
                for (int x = 0; x < pixels.cols; ++x, p += channels)
                    *p = table[*p];
            }
        });
    }
};

const OperationDeclaration<Posterize> POSTERIZE_OPERATION(Proc::SettingsEffectPosterize::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
