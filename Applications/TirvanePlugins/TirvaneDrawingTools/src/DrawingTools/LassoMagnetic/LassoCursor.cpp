/*
 * Chooses the mouse pointer from the lasso's state, its plus or minus mode and whether it is over
 * an outline. A state without a case of its own falls back to the lasso picture.
 */
#include "DrawingTools/LassoMagnetic/LassoCursor.h"

#include <QPixmap>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

const QString CURSOR_LASSO_PLUS = QStringLiteral(":/TirvaneUtil/Cursors/lassoMagneticPlus.png");
const QString CURSOR_LASSO_MINUS = QStringLiteral(":/TirvaneUtil/Cursors/lassoMagneticMinus.png");

}  // namespace

QCursor LassoCursor::Lasso(bool minus)
{
    // The pixmap is loaded on each call, which needs a running GUI application.
    return QCursor(QPixmap(minus ? CURSOR_LASSO_MINUS : CURSOR_LASSO_PLUS), 1, 1);
}

QCursor LassoCursor::ForState(DrawingToolLassoMagneticBase::LassoState state, bool minus, bool overOutline)
{
    switch (state) {
        case DrawingToolLassoMagneticBase::Idle:
            return overOutline ? QCursor(Qt::PointingHandCursor) : Lasso(minus);
        case DrawingToolLassoMagneticBase::MovingPoint:
            return QCursor(Qt::SizeAllCursor);
        case DrawingToolLassoMagneticBase::Drawing:
        default:
            return Lasso(minus);
    }
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
