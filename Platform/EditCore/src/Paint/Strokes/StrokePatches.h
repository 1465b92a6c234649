#pragma once

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>

#include <opencv2/core.hpp>

namespace Zelbor {
namespace DovizIded {

// The patches strokes hand back, and the pixel work they share.
class StrokePatches
{
public:
    using Patch = IDovizIdedDrawerPainter::PaintPatch;

    static cv::Rect ImageRect(const Proc::IDataVideo& frame);
    // A patch of the given pixels (BGRA) at rect; without pixels, only the rectangle.
    static Patch Make(const cv::Mat& pixels, const cv::Rect& rect);
    // The patch of a selection stroke: the image under rect with the selection shown in colour over it.
    static Patch Selection(const cv::Mat& image, const cv::Mat& mask, const cv::Rect& rect,
                           const Proc::Color& color);
    // Blends over into base at rect through weights (255 = over).
    static void BlendRect(cv::Mat& target, const cv::Mat& base, const cv::Mat& over, const cv::Mat& weights,
                          const cv::Rect& rect);
    // The colour the painter's selection strokes show in.
    static Proc::Color ColorOf(const SP<ISettingsPainter>& painter);
};

}  // namespace DovizIded
}  // namespace Zelbor
