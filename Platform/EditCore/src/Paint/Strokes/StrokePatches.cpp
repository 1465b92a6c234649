/*
 * Turns image rectangles into patches and does the per-pixel blending for strokes. Make and
 * Selection copy pixels into a new frame as large as the rectangle, while BlendRect writes
 * straight into the caller's target. Rectangles and masks are in image coordinates, so callers
 * clip them to the image first, for instance with ImageRect.
 */
#include "Paint/Strokes/StrokePatches.h"

#include "Render/FrameTools.h"

#include <EditCore/Drawer/BrushConstants.h>

namespace Zelbor {
namespace DovizIded {

cv::Rect StrokePatches::ImageRect(const Proc::IDataVideo& frame)
{
    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    return cv::Rect(0, 0, static_cast<int>(info.width), static_cast<int>(info.height));
}

// The right and bottom edges are exclusive: x = 10 with width 5 gives left 10 and right 15. An
// empty rect returns the default patch.
StrokePatches::Patch StrokePatches::Make(const cv::Mat& pixels, const cv::Rect& rect)
{
    Patch patch;
    if (rect.empty())
        return patch;
    patch.left = static_cast<std::uint32_t>(rect.x);
    patch.right = static_cast<std::uint32_t>(rect.x + rect.width);
    patch.top = static_cast<std::uint32_t>(rect.y);
    patch.bottom = static_cast<std::uint32_t>(rect.y + rect.height);
    if (pixels.empty())
        return patch;
    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(rect.width);
    info.height = static_cast<std::uint32_t>(rect.height);
    patch.frame = FrameTools::CreateFrame(FrameTools::WORKING_FORMAT, info);
    // The rect also indexes the source, so pixels must cover the whole image, not just the patch.
    pixels(rect).copyTo(FrameTools::PixelView(*patch.frame));
    return patch;
}

StrokePatches::Patch StrokePatches::Selection(const cv::Mat& image, const cv::Mat& mask, const cv::Rect& rect,
                                              const Proc::Color& color)
{
    Patch patch = Make(cv::Mat(), rect);
    // Without an image the patch still carries its rectangle, but no frame.
    if (rect.empty() || image.empty())
        return patch;
    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(rect.width);
    info.height = static_cast<std::uint32_t>(rect.height);
    patch.frame = FrameTools::CreateFrame(FrameTools::WORKING_FORMAT, info);
    cv::Mat out = FrameTools::PixelView(*patch.frame);
    // A colour with alpha 0 shows at 120 instead, so the zero colour from ColorOf still marks the
    // selection.
    const int alpha = color.a == 0 ? 120 : color.a;
    const int colour[3] = {color.b, color.g, color.r};
    // The whole photo's patch (the current frame with its marks) is tens of megabytes: copied and coloured
    // in bands over the pool.
    const auto rows = static_cast<std::uint32_t>(rect.height);
    FrameTools::ForEachBand(
        rows, FrameTools::GetBandRows(static_cast<std::uint64_t>(rect.width) * 4, rows),
        [&](std::uint32_t first, std::uint32_t count) {
            // Each band writes its own rows of out and only reads image and mask, so bands don't
            // touch each other's output.
            const cv::Range band(static_cast<int>(first), static_cast<int>(first + count));
            image(rect).rowRange(band).copyTo(out.rowRange(band));
            for (int y = band.start; y < band.end; ++y) {
                const std::uint8_t* m = mask.ptr<std::uint8_t>(rect.y + y) + rect.x;
                cv::Vec4b* p = out.ptr<cv::Vec4b>(y);
                for (int x = 0; x < rect.width; ++x) {
                    if (m[x] == 0)
                        continue;
                    // Soft plain selections show their cover, index marks show fully.
                    const int w =
                        alpha * (m[x] > BrushConstants::INDEX_SELECT_REFINE_EDGE ? m[x] : 255) / 255;
                    // Adding 127 rounds to nearest: 100 under colour 200 at w = 60 gives 31627 /
                    // 255 = 124, where plain truncation gives 123. The fourth channel keeps the
                    // image's value.
                    for (int c = 0; c < 3; ++c)
                        p[x][c] =
                            static_cast<std::uint8_t>((p[x][c] * (255 - w) + colour[c] * w + 127) / 255);
                }
            }
        });
    return patch;
}

void StrokePatches::BlendRect(cv::Mat& target, const cv::Mat& base, const cv::Mat& over,
                              const cv::Mat& weights, const cv::Rect& rect)
{
    // Only pixels inside rect are written, and all four channels are blended. Weight 0 gives
    // exactly base and 255 exactly over. The four matrices share image coordinates, so each must
    // cover rect.
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint8_t* w = weights.ptr<std::uint8_t>(y);
        const cv::Vec4b* b = base.ptr<cv::Vec4b>(y);
        const cv::Vec4b* o = over.ptr<cv::Vec4b>(y);
        cv::Vec4b* t = target.ptr<cv::Vec4b>(y);
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            for (int c = 0; c < 4; ++c)
                t[x][c] = static_cast<std::uint8_t>((b[x][c] * (255 - w[x]) + o[x][c] * w[x] + 127) / 255);
    }
}

Proc::Color StrokePatches::ColorOf(const SP<ISettingsPainter>& painter)
{
    if (painter) {
        if (const Blender::IBlenderSettingsSetter* setter = painter->GetBlenderSettingsSetter())
            return setter->GetBlenderInitializer().GetColor();
    }
    return Proc::Color(0, 0, 0, 0);
}

}  // namespace DovizIded
}  // namespace Zelbor
