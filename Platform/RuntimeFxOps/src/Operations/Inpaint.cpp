#include "OperationTable.h"
#include "OperationTwoInput.h"
#include "PlaneMats.h"
#include "TeleaInpainting.h"

#include <PictureParams/SettingsEffectInpaint.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectInpaint;

// Pixels around the masked area that inpainting reads besides the radius itself.
constexpr int MARGIN = 2;

// Inpaints the samples of one image (one or three channels) under the mask, in place: the bytes of
// cv::inpaint by Telea's method.
void InpaintImage(cv::Mat& image, const cv::Mat& mask, double radius)
{
    InpaintTelea(image, mask, radius);
}

// Fills a further channel (alpha) under the mask: with its one value when every pixel around the hole has
// it (what Telea's method gives then, without its pass), else by Telea's method.
void InpaintFurtherChannel(cv::Mat& channel, const cv::Mat& mask, double radius)
{
    const cv::Mat around = mask == 0;
    double lowest = 0.0;
    double highest = 0.0;
    if (cv::countNonZero(around) > 0) {
        cv::minMaxLoc(channel, &lowest, &highest, nullptr, nullptr, around);
        if (lowest == highest) {
            channel.setTo(cv::Scalar::all(lowest), mask);
            return;
        }
    }
    InpaintImage(channel, mask, radius);
}

// Inpaints a packed plane of any channel count: colour channels together, each further one alone.
void InpaintPlane(cv::Mat& plane, const cv::Mat& mask, double radius)
{
    if (plane.channels() == 1 || plane.channels() == 3) {
        InpaintImage(plane, mask, radius);
        return;
    }
    std::vector<cv::Mat> channels;
    cv::split(plane, channels);
    const int colours = plane.channels() >= 3 ? 3 : 1;
    cv::Mat colour;
    if (colours == 3)
        cv::merge(std::vector<cv::Mat>(channels.begin(), channels.begin() + 3), colour);
    else
        colour = channels[0];
    InpaintImage(colour, mask, radius);
    if (colours == 3) {
        std::vector<cv::Mat> colourChannels(channels.begin(), channels.begin() + 3);
        cv::split(colour, colourChannels);
    }
    for (std::size_t c = static_cast<std::size_t>(colours); c < channels.size(); ++c)
        InpaintFurtherChannel(channels[c], mask, radius);
    cv::merge(channels, plane);
}

// Inpainting by Telea's method: the frame's pixels under the non-zero pixels of the mask (the second
// frame, of the frame's size: plane 0, a pixel counting when any of its bytes is non-zero) are filled
// from their surroundings, in place. Value is the radius of the neighbourhood that fills a pixel
// (the object-removal tool's source distance; at least 1); every Mode fills this way. Only the box of
// the masked pixels, grown by what the radius reads, is worked on; the rest of the frame is neither
// read nor written. An empty mask leaves the frame as it is.
class Inpaint : public OperationTwoInput<SettingsEffectInpaint>
{
public:
    Inpaint(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationTwoInput(OPENCV_IMPL, SettingsEffectInpaint(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override
    {
        if (!second)
            ThrowEffectError(GetEffectId() + " needs a mask");
        const cv::Size size = FrameSize(*frame);
        if (FrameSize(*second) != size)
            ThrowEffectError(GetEffectId() + ": the mask differs in size from the frame");
        const cv::Mat mask = AnyByteMask(*second);
        if (mask.empty())
            return;
        const cv::Rect box = cv::boundingRect(mask);
        if (box.empty())
            return;
        const double radius = std::max(1.0, LimitToExtent(GetCurrentSettings().Value, size));
        const int grow = static_cast<int>(std::ceil(radius)) + MARGIN;
        const cv::Rect area =
            cv::Rect(box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow) &
            cv::Rect(cv::Point(), size);

        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        for (int plane = 0; plane < PixelPlaneCount(description); ++plane) {
            cv::Mat pixels = WrapPlane(*frame, plane);
            if (pixels.empty())
                continue;
            const int shiftW = description.GetPlaneShiftW(plane);
            const int shiftH = description.GetPlaneShiftH(plane);
            if (shiftW == 0 && shiftH == 0) {
                cv::Mat region = pixels(area);
                InpaintPlane(region, mask(area), radius);
                continue;
            }
            const int left = area.x >> shiftW;
            const int top = area.y >> shiftH;
            const int right = std::min(pixels.cols, (area.x + area.width + (1 << shiftW) - 1) >> shiftW);
            const int bottom = std::min(pixels.rows, (area.y + area.height + (1 << shiftH) - 1) >> shiftH);
            const cv::Rect planeArea(left, top, right - left, bottom - top);
            cv::Mat reduced;
            cv::resize(mask, reduced, pixels.size(), 0.0, 0.0, cv::INTER_AREA);
            const cv::Mat planeMask = reduced(planeArea) > 0;
            cv::Mat region = pixels(planeArea);
            InpaintPlane(region, planeMask, radius);
        }
    }
};

const OperationDeclaration<Inpaint> INPAINT_OPERATION(Proc::SettingsEffectInpaint::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
