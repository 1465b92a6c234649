#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectMorphology.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectMorphology;

// Morphology in place on every plane (masks are GRAY8): erode, dilate, open or close with a
// rectangle, cross or ellipse of radius Size (a kernel of 2 Size + 1 pixels a side), Iterations times
// (at least once). Outside the frame nothing grows in and nothing is eroded from, so the frame keeps
// its box. Operation 0, and a size of 0 or less, leave the frame as it is.
class Morphology : public OperationOneInput<SettingsEffectMorphology>
{
public:
    Morphology(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL,
                            SettingsEffectMorphology(SettingsEffectMorphology::OPERATION_NONE, 0,
                                                     SettingsEffectMorphology::KERNEL_RECT, 1),
                            effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectMorphology& s = GetCurrentSettings();
        int operation = 0;
        switch (s.Operation) {
            case SettingsEffectMorphology::OPERATION_NONE:
                return;
            case SettingsEffectMorphology::OPERATION_ERODE:
                operation = cv::MORPH_ERODE;
                break;
            case SettingsEffectMorphology::OPERATION_DILATE:
                operation = cv::MORPH_DILATE;
                break;
            case SettingsEffectMorphology::OPERATION_OPEN:
                operation = cv::MORPH_OPEN;
                break;
            case SettingsEffectMorphology::OPERATION_CLOSE:
                operation = cv::MORPH_CLOSE;
                break;
            default:
                ThrowEffectError(GetEffectId() + ": unknown operation " +
                                 std::to_string(static_cast<int>(s.Operation)));
        }
        int shape = cv::MORPH_RECT;
        switch (s.Kernel) {
            case SettingsEffectMorphology::KERNEL_RECT:
                break;
            case SettingsEffectMorphology::KERNEL_CROSS:
                shape = cv::MORPH_CROSS;
                break;
            case SettingsEffectMorphology::KERNEL_ELLIPSE:
                shape = cv::MORPH_ELLIPSE;
                break;
            default:
                ThrowEffectError(GetEffectId() + ": unknown kernel " +
                                 std::to_string(static_cast<int>(s.Kernel)));
        }
        const int size = LimitToExtent(s.Size, FrameSize(*frame));
        if (size <= 0)
            return;
        const cv::Mat kernel = cv::getStructuringElement(shape, cv::Size(2 * size + 1, 2 * size + 1));
        const int iterations = std::max(1, s.Iterations);
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        for (int plane = 0; plane < PixelPlaneCount(description); ++plane) {
            cv::Mat pixels = WrapPlane(*frame, plane);
            if (!pixels.empty())
                cv::morphologyEx(pixels, pixels, operation, kernel, cv::Point(-1, -1), iterations,
                                 cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
        }
    }
};

const OperationDeclaration<Morphology> MORPHOLOGY_OPERATION(Proc::SettingsEffectMorphology::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
