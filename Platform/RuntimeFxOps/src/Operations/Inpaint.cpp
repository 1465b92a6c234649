#include "OperationTable.h"
#include "OperationTwoInput.h"
#include "PatchInpainting.h"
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

// Inpaints the samples of one image (one or three channels) under the mask, in place. Narrow holes get
// the bytes of cv::inpaint by Telea's method; with `patches`, broad ones are filled from patches of the
// picture first (Telea's streaks would meet in straight seams there), then the narrow ones around them.
void InpaintImage(cv::Mat& image, const cv::Mat& mask, double radius, bool patches)
{
    if (patches) {
        const cv::Mat broad = BroadHoles(mask);
        if (!broad.empty()) {
            const cv::Mat narrow = (mask != 0) & (broad == 0);
            if (InpaintByPatches(image, broad, narrow)) {
                if (cv::countNonZero(narrow) > 0)
                    InpaintTelea(image, narrow, radius);
                return;
            }
        }
    }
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
    InpaintImage(channel, mask, radius, false);
}

// Inpaints a packed plane of any channel count: colour channels together, each further one alone.
void InpaintPlane(cv::Mat& plane, const cv::Mat& mask, double radius, bool patches)
{
    if (plane.channels() == 1 || plane.channels() == 3) {
        InpaintImage(plane, mask, radius, patches);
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
    InpaintImage(colour, mask, radius, patches);
    if (colours == 3) {
        std::vector<cv::Mat> colourChannels(channels.begin(), channels.begin() + 3);
        cv::split(colour, colourChannels);
    }
    for (std::size_t c = static_cast<std::size_t>(colours); c < channels.size(); ++c)
        InpaintFurtherChannel(channels[c], mask, radius);
    cv::merge(channels, plane);
}

// Inpainting: the frame's pixels under the non-zero pixels of the mask (the second frame, of the frame's
// size: plane 0, a pixel counting when any of its bytes is non-zero) are filled from their surroundings,
// in place. Narrow holes are filled by Telea's method; Value is the radius of the neighbourhood that fills
// a pixel there (the object-removal tool's source distance; at least 1). In frames of one plane, holes
// broader than BROAD_HOLE_DEPTH are filled with texture from patches around them. Every Mode fills this
// way. Only the box of the masked pixels, grown by what the fill reads, is worked on; the rest of the
// frame is neither read nor written. An empty mask leaves the frame as it is.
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
        int grow = static_cast<int>(std::ceil(radius)) + MARGIN;
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        const bool patches = PixelPlaneCount(description) == 1;
        if (patches) {
            const cv::Rect around =
                cv::Rect(box.x - 1, box.y - 1, box.width + 2, box.height + 2) & cv::Rect(cv::Point(), size);
            const double depth = HoleDepth(mask(around));
            if (depth > BROAD_HOLE_DEPTH)
                grow = std::max(grow, PatchFillReach(depth));
        }
        const cv::Rect area =
            cv::Rect(box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow) &
            cv::Rect(cv::Point(), size);

        for (int plane = 0; plane < PixelPlaneCount(description); ++plane) {
            cv::Mat pixels = WrapPlane(*frame, plane);
            if (pixels.empty())
                continue;
            const int shiftW = description.GetPlaneShiftW(plane);
            const int shiftH = description.GetPlaneShiftH(plane);
            if (shiftW == 0 && shiftH == 0) {
                cv::Mat region = pixels(area);
                InpaintPlane(region, mask(area), radius, patches);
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
            InpaintPlane(region, planeMask, radius, false);
        }
    }
};

const OperationDeclaration<Inpaint> INPAINT_OPERATION(Proc::SettingsEffectInpaint::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
