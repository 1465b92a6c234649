/*
 * Provides the grips on the sides and corners of a shape group and turns dragging them into
 * resizing. A left press stores the starting point, each move computes a step, limits it to the
 * metrics' sizes and passes it to Resize, and a release calls Apply. When a move brings the shape
 * near its original aspect, a second Resize completes the way there and the magnet receives the
 * matching offset.
 */
#include <TirvaneDrawingTools/SceneItems/BorderResizer.h>

#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>

#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/Mapping/Magnet.h>
#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QToolButton>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

constexpr double StepTolerance = 0.00001;
constexpr double AspectMagnetViewPixels = 20.0;

using SideGrip = std::pair<BorderResizerType, Positionable::Initializer>;

void AddGrips(ShapeGroupBase* group, const std::vector<SideGrip>& grips)
{
    // The group is both owner and resized object. Corner grips are registered as SideResizer too,
    // so that item type covers both kinds.
    for (const SideGrip& grip : grips)
        group->AddItem(SceneItemType::SideResizer, new BorderResizer(group, group, grip.first, grip.second));
}

}  // namespace

BorderResizer::BorderResizer(ISceneItem* owner, IResizeRotatable* resizable, BorderResizerType type,
                             const Positionable::Initializer& initializer)
    : SceneGraphicsItemT<GraphicsProxyWidget>(owner),
      Positionable(*resizable->GetGraphicsGroup(), *this, initializer),
      resizable(resizable),
      type(type),
      magnet(std::make_unique<Magnet>())
{
    auto* button = new QToolButton();
    button->setObjectName(QStringLiteral("BorderRectItem"));
    setWidget(button);
    resizable->GetGraphicsGroup()->addToGroup(this);
    setFlag(QGraphicsItem::ItemIsMovable);
    SetOrigin();
}

BorderResizer::~BorderResizer() = default;

void BorderResizer::AddSideResizers(ShapeGroupBase* group)
{
    // Read as CloseItem::CancelRotation reads an initializer, the first four numbers are fractions
    // of the group's size and the next four of the grip's own. Left therefore gives x = 0 and y =
    // half the height, less half the grip, which centres the grip on the middle of the left side.
    AddGrips(group, {{Left, {0, 0, 0, 0.5, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}},
                     {Right, {1, 0, 0, 0.5, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}},
                     {Top, {0.5, 0, 0, 0, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}},
                     {Bottom, {0.5, 0, 0, 1, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}}});
}

void BorderResizer::AddCornerResizers(ShapeGroupBase* group)
{
    AddGrips(group, {{TopLeft, {0, 0, 0, 0, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}},
                     {TopRight, {1, 0, 0, 0, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}},
                     {BottomLeft, {0, 0, 0, 1, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}},
                     {BottomRight, {1, 0, 0, 1, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0}}});
}

void BorderResizer::updateCursor(double angle)
{
    // Resize cursors look the same after half a turn, so angles above -180 are folded into (0,
    // 180] and split into sectors 45 degrees wide, centred on 0, 45, 90 and 135. A Right grip at
    // 45 degrees has base 2 and sector 1, hence index 3, the falling diagonal.
    double a = angle + 180.0;
    while (a > 180.0)
        a -= 180.0;
    int sector = 3;
    if ((a > 0.0 && a <= 22.5) || (a > 157.5 && a <= 180.0))
        sector = 0;
    else if (a > 22.5 && a <= 67.5)
        sector = 1;
    else if (a > 67.5 && a <= 112.5)
        sector = 2;
    int base = 3;
    switch (type) {
        case Left:
        case Right:
            base = 2;
            break;
        case Top:
        case Bottom:
            base = 0;
            break;
        case TopRight:
        case BottomLeft:
            base = 1;
            break;
        default:
            base = 3;
            break;
    }
    static const Qt::CursorShape cursors[] = {Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                              Qt::SizeFDiagCursor};
    if (QWidget* button = widget())
        button->setCursor(cursors[(base + sector) % 4]);
}

void BorderResizer::SetEnabled(bool on)
{
    enabled = on;
    setVisible(on);
    if (!on)
        unsetCursor();
}

void BorderResizer::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Held in the grip's own coordinates and left unchanged during the drag, so each move
        // measures from where the grip now is.
        pressPos = event->pos();
        pressed = true;
        magnet->Reset();
    }
    GraphicsProxyWidget::mousePressEvent(event);
}

QPointF BorderResizer::GripPoint(const QSizeF& step) const
{
    const QRectF bounds = resizable->GetGraphics()->boundingRect();
    // The result is the centre of the resized bounds with the opposite side held still. For a
    // width of 100 and a step of 20, half is 60: a right grip gives x = 60, a left grip 100 - 60 =
    // 40.
    const QSizeF half((bounds.width() + step.width()) / 2.0, (bounds.height() + step.height()) / 2.0);
    return QPointF((type & Left) ? bounds.width() - half.width() : half.width(),
                   (type & Top) ? bounds.height() - half.height() : half.height());
}

void BorderResizer::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!enabled || !pressed || magnet->IsMagnetizeInProcess())
        return;
    // The signs make an outward drag positive: moving a Left grip by -10 gives a growth of 10 at
    // scale 1. A zero factor keeps a side grip from changing the other axis.
    const int kx = (type & Right) ? 1 : ((type & Left) ? -1 : 0);
    const int ky = (type & Bottom) ? 1 : ((type & Top) ? -1 : 0);
    const double s = scale();
    double dw = (event->pos().x() - pressPos.x()) * kx * s;
    double dh = (event->pos().y() - pressPos.y()) * ky * s;

    const IMetrics& metrics = resizable->GetMetrics();
    const QSizeF size = metrics.size();
    const QSizeF minSize = metrics.minSize();
    const QSizeF maxSize = metrics.maxSize();
    bool limited = false;
    // Cuts the step so that the size ends on the limit: width 95 with maximum 100 turns a step of
    // 12 into 5.
    if (size.width() + dw < minSize.width()) {
        dw = minSize.width() - size.width();
        limited = true;
    } else if (size.width() + dw > maxSize.width()) {
        dw = maxSize.width() - size.width();
        limited = true;
    }
    if (size.height() + dh < minSize.height()) {
        dh = minSize.height() - size.height();
        limited = true;
    } else if (size.height() + dh > maxSize.height()) {
        dh = maxSize.height() - size.height();
        limited = true;
    }
    // At a limit, rounding can leave a tiny remainder; it is dropped so that the shape does not
    // creep.
    if (limited) {
        if (std::fabs(dw) < StepTolerance)
            dw = 0.0;
        if (std::fabs(dh) < StepTolerance)
            dh = 0.0;
    }

    const std::pair<double, double> a0 = resizable->GetDirectionToOriginalAspect();
    resizable->Resize(QSizeF(dw, dh), GripPoint(QSizeF(dw, dh)));
    const std::pair<double, double> a1 = resizable->GetDirectionToOriginalAspect();

    const double c0 = kx != 0 ? a0.first : a0.second;
    const double c1 = kx != 0 ? a1.first : a1.second;
    // A value near zero before or after the step means that the aspect is already matched, so
    // there is nothing to snap to.
    if (std::fabs(c0) <= StepTolerance || std::fabs(c1) <= StepTolerance)
        return;
    const double x0 = std::fabs(a0.first);
    const double x1 = std::fabs(a1.first);
    QGraphicsView* view = resizable->GetView();
    const double m11 = view ? view->transform().m11() : 1.0;
    // Snaps only when the step reduced the distance, which also keeps the divisor below above
    // zero. Dividing by the zoom makes the reach constant on screen: at 0.5 it is 40 scene units.
    if (!(x0 > x1) || !(x1 < AspectMagnetViewPixels / m11))
        return;
    // Extends the step in proportion until the distance is used up: if dw = 4 took it from 20 to
    // 12, the extra is 4 * 12 / 8 = 6.
    const QSizeF extra = kx != 0 ? QSizeF(dw * x1 / (x0 - x1), 0.0) : QSizeF(0.0, dh * x1 / (x0 - x1));
    resizable->Resize(extra, GripPoint(extra));
    const double groupRotation = group() ? group()->rotation() : 0.0;
    const QPointF offset =
        RotatePoint(QPointF(kx * extra.width() * m11, ky * extra.height() * m11), groupRotation, QPointF());
    magnet->Magnetize(QPoint(qRound(offset.x()), qRound(offset.y())));
}

void BorderResizer::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    pressed = false;
    // Reached on every release, even when no move has changed the size.
    resizable->Apply();
    GraphicsProxyWidget::mouseReleaseEvent(event);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
