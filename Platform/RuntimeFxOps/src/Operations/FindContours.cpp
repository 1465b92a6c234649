#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectFindContours.h>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectFindContours;

// Finds the boundaries of the non-zero regions of a mask and writes them, with their hierarchy, into
// the effect's settings, where GetSettingsBase shows them; the frame is not changed. The mask is the
// settings' Mask when it holds one byte per pixel of the frame, otherwise the frame itself (plane 0;
// for packed frames a pixel counts when any of its bytes is non-zero). With Flag the contours of holes
// and of regions inside holes come too, nested in a tree (hierarchy entries: next and previous on the
// same level, first child, parent); without, only the outer boundaries. Points are positions in the
// frame, approximated as Approx says.
class FindContours : public OperationOneInput<SettingsEffectFindContours>
{
public:
    FindContours(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL,
                            SettingsEffectFindContours(std::vector<std::uint8_t>(),
                                                       SettingsEffectFindContours::APPROX_NONE),
                            effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        SettingsEffectFindContours& s = GetMutableSettings();
        int method = 0;
        switch (s.Approx) {
            case SettingsEffectFindContours::APPROX_NONE:
                method = cv::CHAIN_APPROX_NONE;
                break;
            case SettingsEffectFindContours::APPROX_SIMPLE:
                method = cv::CHAIN_APPROX_SIMPLE;
                break;
            case SettingsEffectFindContours::APPROX_TC89_L1:
                method = cv::CHAIN_APPROX_TC89_L1;
                break;
            case SettingsEffectFindContours::APPROX_TC89_KCOS:
                method = cv::CHAIN_APPROX_TC89_KCOS;
                break;
            default:
                ThrowEffectError(GetEffectId() + ": unknown approximation " +
                                 std::to_string(static_cast<int>(s.Approx)));
        }
        s.Contours.clear();
        s.Hierarchy.clear();

        const cv::Mat mask = GetMask(*frame, s);
        if (mask.empty())
            return;
        std::vector<std::vector<cv::Point>> contours;
        std::vector<cv::Vec4i> hierarchy;
        cv::findContours(mask, contours, hierarchy, s.Flag != 0 ? cv::RETR_TREE : cv::RETR_EXTERNAL, method);
        s.Contours.reserve(contours.size());
        for (const std::vector<cv::Point>& contour : contours) {
            std::vector<Proc::Geometry::Point<int>> points;
            points.reserve(contour.size());
            for (const cv::Point& point : contour)
                points.emplace_back(point.x, point.y);
            s.Contours.push_back(std::move(points));
        }
        s.Hierarchy.reserve(hierarchy.size());
        for (const cv::Vec4i& entry : hierarchy)
            s.Hierarchy.push_back({entry[0], entry[1], entry[2], entry[3]});
    }

private:
    cv::Mat GetMask(const Proc::IDataVideo& frame, const SettingsEffectFindContours& s) const
    {
        const cv::Size size = FrameSize(frame);
        if (!s.Mask.empty()) {
            if (s.Mask.size() != static_cast<std::size_t>(size.area()))
                ThrowEffectError(GetEffectId() + ": the mask holds " + std::to_string(s.Mask.size()) +
                                 " bytes for a frame of " + std::to_string(size.width) + " x " +
                                 std::to_string(size.height));
            return cv::Mat(size, CV_8U, const_cast<std::uint8_t*>(s.Mask.data()));
        }
        return AnyByteMask(frame);
    }
};

const OperationDeclaration<FindContours> FIND_CONTOURS_OPERATION(Proc::SettingsEffectFindContours::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
