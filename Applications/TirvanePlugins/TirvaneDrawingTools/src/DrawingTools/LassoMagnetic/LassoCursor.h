#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>

#include <QCursor>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// What the pointer shows over the picture while the magnetic lasso is active.
class TIRVANEDRAWINGTOOLS_EXPORT LassoCursor
{
public:
    // The lasso's own picture, adding or subtracting, its hot spot at the tip (1, 1).
    static QCursor Lasso(bool minus);
    // Idle: the pointing hand over an outline (a click there corrects it), else the lasso; drawing: the
    // lasso; moving a point: the size-all cross.
    static QCursor ForState(DrawingToolLassoMagneticBase::LassoState state, bool minus, bool overOutline);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
