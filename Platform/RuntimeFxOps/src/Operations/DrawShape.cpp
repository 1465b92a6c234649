#include "FrameDrawing.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectDrawShape.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectDrawShape;

// Draws a shape into the frame in place, in the settings' colour converted to the frame's format.
// Shape 0 is an elliptic arc: centre (CenterX, CenterY), semi-axes AxisX and AxisY, turned by Angle
// degrees, from StartAngle to EndAngle (degrees, clockwise in image coordinates as y grows downward).
// A negative Thickness fills the sector, a positive one draws the arc that wide (0 counts as 1). Other
// shapes and negative semi-axes throw EffectException.
class DrawShape : public OperationOneInput<SettingsEffectDrawShape>
{
public:
    DrawShape(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectDrawShape(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectDrawShape& s = GetCurrentSettings();
        if (s.Shape != 0)
            ThrowEffectError(GetEffectId() + ": unknown shape " + std::to_string(s.Shape));
        if (s.AxisX < 0 || s.AxisY < 0)
            ThrowEffectError(GetEffectId() + ": negative semi-axis");
        const int thickness = s.Thickness < 0 ? cv::FILLED : std::clamp(s.Thickness, 1, 1000);
        DrawInto(*frame, s.Color, [&](cv::Mat& image, const cv::Scalar& value) {
            cv::ellipse(image, cv::Point(s.CenterX, s.CenterY), cv::Size(s.AxisX, s.AxisY), s.Angle,
                        s.StartAngle, s.EndAngle, value, thickness, cv::LINE_8);
        });
    }
};

const OperationDeclaration<DrawShape> DRAW_SHAPE_OPERATION(Proc::SettingsEffectDrawShape::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
