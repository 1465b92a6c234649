#include "FrameDrawing.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectDrawContours.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectDrawContours;

// Draws contours into the frame in place, in the settings' colour converted to the frame's format
// (in a grey frame a grey colour (v, v, v) draws v): every contour of the list (Index -1) or the one
// at Index, each moved by (Value1, Value2). A negative Thickness fills the closed polygons (nested
// contours of one call leave holes) and draws their outline too, so the boundary pixels take the
// colour; a positive one draws closed outlines that wide (0 counts as 1). Option 1 draws 4-connected
// lines, any other value 8-connected ones. Contours without points draw nothing.
class DrawContours : public OperationOneInput<SettingsEffectDrawContours>
{
public:
    DrawContours(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL,
                            SettingsEffectDrawContours(std::vector<std::vector<Proc::Geometry::Point<int>>>(),
                                                       Proc::Color(255, 255, 255, 255)),
                            effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectDrawContours& s = GetCurrentSettings();
        const int count = static_cast<int>(s.Contours.size());
        if (s.Index < -1 || s.Index >= std::max(count, 1))
            ThrowEffectError(GetEffectId() + ": no contour " + std::to_string(s.Index) + " among " +
                             std::to_string(count));
        std::vector<std::vector<cv::Point>> contours;
        for (int i = 0; i < count; ++i) {
            if (s.Index >= 0 && i != s.Index)
                continue;
            std::vector<cv::Point> points;
            points.reserve(s.Contours[static_cast<std::size_t>(i)].size());
            for (const Proc::Geometry::Point<int>& point : s.Contours[static_cast<std::size_t>(i)])
                points.emplace_back(point.x + s.Value1, point.y + s.Value2);
            if (!points.empty())
                contours.push_back(std::move(points));
        }
        if (contours.empty())
            return;
        const int lineType = s.Option == 1 ? cv::LINE_4 : cv::LINE_8;
        const int thickness = std::clamp(s.Thickness, 1, 1000);
        const bool fill = s.Thickness < 0;
        DrawInto(*frame, s.Color, [&](cv::Mat& image, const cv::Scalar& value) {
            if (fill)
                cv::fillPoly(image, contours, value, lineType);
            cv::polylines(image, contours, true, value, fill ? 1 : thickness, lineType);
        });
    }
};

const OperationDeclaration<DrawContours> DRAW_CONTOURS_OPERATION(Proc::SettingsEffectDrawContours::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
