#pragma once

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The run of steps a shape tool made for one shape: from the step that added the shape up to the current
// step, each of which holds it. A tool that applies the shape into the picture folds the run with its
// apply, so that one undo takes the picture back to before the shape was added and one redo brings the
// applied result.
class ShapeRun
{
public:
    // The step before the shape's run (the last one without the shape saved); the current step when the
    // current step does not hold it.
    static int StartOf(const DovizIded::IDovizIdedDrawer& drawer, std::int32_t id)
    {
        int step = drawer.GetCurrentPosition();
        while (step > 0) {
            const DovizIded::ShapeInfo shape = drawer.GetShape(id, step);
            if (shape.IsEmpty() || !shape->IsSaved())
                break;
            --step;
        }
        return step;
    }

    // The step before the run of steps up to the current one that each hold a shape of the kind (one of
    // the shapes the document ever had of it, saved at that step); the current step when it holds none.
    static int StartOfKind(const DovizIded::IDovizIdedDrawer& drawer, std::int32_t kind)
    {
        const std::vector<DovizIded::ShapeInfo> shapes = drawer.GetAllShapes(kind);
        const auto holds = [&](int step) {
            for (const DovizIded::ShapeInfo& shape : shapes) {
                const DovizIded::ShapeInfo then = drawer.GetShape(shape->id, step);
                if (!then.IsEmpty() && then->IsSaved())
                    return true;
            }
            return false;
        };
        int step = drawer.GetCurrentPosition();
        while (step > 0 && holds(step))
            --step;
        return step;
    }

    // Folds the steps after start with the apply that made the current step, when the apply was one step
    // made after the position before.
    static void FoldWithApply(const DovizIded::IDovizIdedDrawer& drawer, DovizIded::IDovizIdedUndoBase& undo,
                              int start, int before)
    {
        if (start >= 0 && start < before && drawer.GetCurrentPosition() == before + 1)
            undo.JoinSteps(start);
    }
};

}  // namespace Tirvane
}  // namespace Zelbor
