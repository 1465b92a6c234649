/*
 * Moves the pixels of a run's canvas by running the run's effects on it. Point stores where the
 * stroke is, and ApplyEffects later reads that place for a click, so the point has to arrive
 * first. The canvas is made once and carried from call to call, so each result builds on the one
 * before.
 */
#include "Paint/Strokes/WarpStroke.h"

#include "Paint/Strokes/EffectBrushStroke.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/all.hpp>

namespace Zelbor {
namespace DovizIded {

WarpStroke::WarpStroke(Kind kind) : m_kind(kind) {}

IStrokeStrategy::Patch WarpStroke::Point(IStrokeContext& context, cv::Point point, bool)
{
    // The point only places a click; the pixels move when the effects come.
    context.Run().last = point;
    return Patch();
}

bool WarpStroke::PaintsImage() const
{
    return true;
}

SP<EffectsSettings> WarpStroke::RunEffects(IStrokeContext& context, const EffectsSettings& given)
{
    return EffectBrushStroke::NamedAfterPainter(context, given);
}

bool WarpStroke::ApplyEffects(IStrokeContext& context)
{
    StrokeRun& r = context.Run();
    if (!r.effects)
        return true;
    // The first call starts from a copy of the base; later calls go on from the canvas already
    // moved.
    if (!r.canvas)
        r.canvas = FrameTools::CopyFrame(*r.base);
    const cv::Rect image = StrokePatches::ImageRect(*r.canvas);
    const EffectRunner::Context plain;
    if (m_kind == Kind::Drag) {
        r.canvas = m_runner.RunOnOwn(*r.effects, r.canvas, plain);
        r.area = image;
        return true;
    }
    const int size = static_cast<int>(context.Brush().GetSize());
    // Size 5 at x 10 starts at 10 - 2 = 8 and covers 8 to 12; size 4 covers 8 to 11. The
    // intersection cuts off what lies outside the image and may leave nothing.
    const cv::Rect square = cv::Rect(r.last.x - size / 2, r.last.y - size / 2, size, size) & image;
    if (square.empty())
        return true;
    SP<Proc::IDataVideo> area = FrameTools::CopyFrame(*FrameTools::ShareRegion(
        *r.canvas, static_cast<std::uint32_t>(square.x), static_cast<std::uint32_t>(square.y),
        static_cast<std::uint32_t>(square.width), static_cast<std::uint32_t>(square.height)));
    area = m_runner.RunOnOwn(*r.effects, area, plain);
    const cv::Mat moved = FrameTools::PixelView(*area);
    cv::Mat target = FrameTools::PixelView(*r.canvas)(square);
    // With another size or type, copyTo would give target new memory and the canvas would keep its
    // old pixels.
    if (moved.size() != target.size() || moved.type() != target.type())
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The reshape effects changed the area's size")));
    moved.copyTo(target);
    r.area |= square;
    return true;
}

}  // namespace DovizIded
}  // namespace Zelbor
