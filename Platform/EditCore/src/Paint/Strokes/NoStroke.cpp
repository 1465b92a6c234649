/*
 * Answers each point with a default patch and inherits the rest of the strategy, so points change
 * nothing.
 */
#include "Paint/Strokes/NoStroke.h"

#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"

namespace Zelbor {
namespace DovizIded {

IStrokeStrategy::Patch NoStroke::Point(IStrokeContext&, cv::Point, bool)
{
    return Patch();
}

}  // namespace DovizIded
}  // namespace Zelbor
