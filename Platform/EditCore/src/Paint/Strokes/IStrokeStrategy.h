#pragma once

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>
#include <EditCore/EditCoreExport.h>

#include <opencv2/core.hpp>

namespace Zelbor {
namespace DovizIded {

class IStrokeContext;

// What the strokes of one kind of painter do: each point of a stroke, its end, and how the run ends.
// StrokeTable chooses one for each run from the painter's class.
class EDITCORE_EXPORT IStrokeStrategy
{
public:
    using Patch = IDovizIdedDrawerPainter::PaintPatch;

    virtual ~IStrokeStrategy();

    // One point of the stroke (first: the point that starts it); the patch that shows the change.
    virtual Patch Point(IStrokeContext& context, cv::Point point, bool first) = 0;
    // The end of the stroke, after its last point (PaintStop).
    virtual void Finish(IStrokeContext& context);
    // The run ends as a step with the painted image (else as a step with the selection it leaves).
    virtual bool PaintsImage() const;
    // Effects set during the run show where the stroke paints, not over the whole image.
    virtual bool PaintsEffects() const;
    // The stroke's work is long enough to show the wait cursor.
    virtual bool IsLong() const;
};

}  // namespace DovizIded
}  // namespace Zelbor
