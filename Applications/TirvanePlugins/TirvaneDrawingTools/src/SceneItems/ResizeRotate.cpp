/*
 * Implements a grip that turns or resizes its group while dragged. A press stores the pointer and
 * the grip's origin in polar form about an anchor, the point the resizable names for this kind of
 * grip. Each move turns the differences in angle and radius into Rotate and Resize calls, may snap
 * to a multiple of 45 degrees or to the original size, and stores the new state as the base of the
 * next move. The release commits once through Apply.
 */
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>

#include <TirvaneDrawingTools/SceneItems/IRotationPolicy.h>
#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>

#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/Mapping/Magnet.h>
#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QToolButton>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

// The magnet is free to act on every turn, within 4.5 degrees of a multiple of 45.
class FreeMagnetRotation : public IRotationPolicy
{
public:
    bool magnetAllowed() const override { return true; }
    double magnetRange() const override { return 4.5; }
};

const std::unique_ptr<IRotationPolicy> g_rotationPolicy(IRotationPolicy::Create());

constexpr double SizeTolerance = 0.00001;
// Divided by the view's scale before use, so at scale 2 the pull begins 10 scene units of width
// away.
constexpr double SizeMagnetViewPixels = 20.0;

bool Resizes(ResizerRotaterType type)
{
    return static_cast<int>(type) & static_cast<int>(ResizerRotaterType::Resize);
}

bool Rotates(ResizerRotaterType type)
{
    return static_cast<int>(type) & static_cast<int>(ResizerRotaterType::Rotate);
}

QString StyleName(ResizerRotaterType type)
{
    switch (type) {
        case ResizerRotaterType::ResizeRotate:
            return QStringLiteral("ResizeRotate");
        case ResizerRotaterType::Rotate:
            return QStringLiteral("Rotate");
        case ResizerRotaterType::Resize:
            break;
    }
    return QStringLiteral("Resize");
}

// How far an angle lies from a multiple of 45, the short way round.
double AngleDistance(double angle, double target)
{
    const double distance = std::fabs(angle - target);
    // 179 and -180 are 359 apart by subtraction, but 1 the short way.
    return distance > 180.0 ? std::fabs(distance - 360.0) : distance;
}

}  // namespace

IRotationPolicy::~IRotationPolicy() = default;

IRotationPolicy* IRotationPolicy::Create()
{
    return new FreeMagnetRotation();
}

ResizeRotate::ResizeRotate(ISceneItem* owner, IResizeRotatable* resizable, ResizerRotaterType type,
                           const Positionable::Initializer& initializer)
    : SceneGraphicsItemT<GraphicsProxyWidget>(owner),
      Positionable(*resizable->GetGraphicsGroup(), *this, initializer),
      resizable(resizable),
      type(type),
      magnet(std::make_unique<Magnet>()),
      stateChangeCallback([](bool) {})
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(QGraphicsItem::ItemIsMovable);

    auto* button = new QToolButton();
    const QString style = StyleName(type);
    if (type == ResizerRotaterType::Rotate)
        button->setCursor(QCursor(QPixmap(QStringLiteral(":/TirvaneUtil/Cursors/rotate.png")), -1, -1));
    button->setObjectName(style + QStringLiteral("ItemButton"));
    setWidget(button);
    Util::ApplyWidgetStyle(button, style, "SubStyle");
    // Needs the widget in place, as the origin is a fraction of the item's bounds.
    SetOrigin();
}

ResizeRotate::~ResizeRotate() = default;

void ResizeRotate::AddCornerResizers(ShapeGroupBase* group)
{
    for (const auto& corner : {std::make_pair(0.0, 0.0), std::make_pair(1.0, 0.0), std::make_pair(0.0, 1.0),
                               std::make_pair(1.0, 1.0)}) {
        // The corner's fractions go into places 0 and 3, where Anchor reads them back as the
        // grip's placement; the -0.5 terms centre the grip on the corner.
        const Positionable::Initializer initializer{corner.first, 0, 0, corner.second, -0.5, 0, 0, -0.5, 0.5,
                                                    0.5,          0, 0};
        group->AddItem(SceneItemType::CornerResizer,
                       new ResizeRotate(group, group, ResizerRotaterType::Resize, initializer));
    }
}

// Rounds to the nearest multiple of 45, returned above -180 and up to 180. Angles below -160 are
// first raised by 360, and comparable gets that raised value: -170 becomes 190 and gives 180, 10
// apart. 382.5 is 360, which keeps the sum positive for fmod, plus 22.5, which turns rounding down
// into rounding to the nearest: 50 gives 432.5, then 405, then 45.
double ResizeRotate::NearestMultipleOf45(double angle, double* comparable)
{
    const double g = angle < -160.0 ? angle + 360.0 : angle;
    if (comparable)
        *comparable = g;
    const double t = g + 382.5;
    double s = std::fmod(t - std::fmod(t, 45.0), 360.0);
    if (s > 180.0)
        s -= 360.0;
    return s;
}

// Trims half a unit from the outline, so a press right on the edge does not start a drag.
QPainterPath ResizeRotate::shape() const
{
    const QPainterPath own = GraphicsProxyWidget::shape();
    QPainterPathStroker stroker;
    stroker.setWidth(1.0);
    return own.subtracted(stroker.createStroke(own));
}

void ResizeRotate::SetStateChangeCallback(std::function<void(bool)> callback)
{
    stateChangeCallback = std::move(callback);
}

QPointF ResizeRotate::GetOriginScenePosition() const
{
    const QRectF bounds = boundingRect();
    const Initializer& k = GetInitializer();
    return mapToScene(QPointF(k[8] * bounds.width(), k[9] * bounds.height()));
}

QPointF ResizeRotate::Anchor() const
{
    const Initializer& k = GetInitializer();
    return resizable->GetRotationPoint(type, QPointF(k[0], k[3]));
}

QPoint ResizeRotate::ViewPoint(const QPointF& scenePoint) const
{
    QGraphicsView* view = resizable->GetView();
    return view ? view->mapFromScene(scenePoint) : scenePoint.toPoint();
}

void ResizeRotate::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (dragging || !shape().contains(event->pos()))
        return;
    dragging = true;
    stateChangeCallback(true);
    mousePressEventImpl(event->scenePos());
    GraphicsProxyWidget::mousePressEvent(event);
}

void ResizeRotate::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!dragging)
        return;
    // A move that was refused or held by the magnet is not passed on either.
    if (mouseMoveEventImpl(event->scenePos()))
        GraphicsProxyWidget::mouseMoveEvent(event);
}

void ResizeRotate::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (dragging) {
        stateChangeCallback(false);
        resizable->Apply();
        dragging = false;
    }
    GraphicsProxyWidget::mouseReleaseEvent(event);
}

// Both points are taken about one anchor, so the grip may be grabbed off its origin and still
// follow the pointer by the same angle and radius.
void ResizeRotate::mousePressEventImpl(const QPointF& scenePos)
{
    const QPointF anchor = Anchor();
    handleScenePos = GetOriginScenePosition();
    pressPolar = PolarPoint(scenePos - anchor);
    handlePolar = PolarPoint(handleScenePos - anchor);
    magnet->Reset();
}

bool ResizeRotate::mouseReleaseEventImpl(const QPointF&)
{
    resizable->Apply();
    return true;
}

bool ResizeRotate::mouseMoveEventImpl(const QPointF& scenePos)
{
    if (magnet->IsMagnetizeInProcess())
        return false;
    const QPointF anchor = Anchor();
    const QPointF pointer = scenePos - anchor;
    const PolarPoint d = PolarPoint(pointer) - pressPolar;
    const double pointerLength = std::hypot(pointer.x(), pointer.y());
    QPointF handle = RotatePoint(handleScenePos, d.angle, anchor) + d.radius * pointer / pointerLength;
    PolarPoint handleNow(handle - anchor);

    double g0 = 0.0;
    // Read before Rotate and Resize change the group, since the snap below compares the angle
    // before the move with the one after.
    const double s0Angle = NearestMultipleOf45(resizable->GetCurrentRotation(), &g0);
    const PolarPoint dh = handleNow - handlePolar;

    if (Resizes(type)) {
        const IMetrics& metrics = resizable->GetMetrics();
        // Below half the smallest diagonal only further shrinking is refused. A refused move
        // leaves the stored state alone, so the next one is measured from the last accepted
        // position.
        if ((handleNow.radius < 0.5 * metrics.minDiagonal() && dh.radius < 0) ||
            handleNow.radius > 0.5 * metrics.maxDiagonal())
            return false;
    }
    // A pointer exactly on the anchor has no direction, and dividing by its length gives NaN,
    // which slips through the comparisons above and is stopped here.
    if (std::isnan(dh.radius) || std::isnan(dh.angle))
        return false;

    const std::pair<double, double> s0 = resizable->GetDirectionToOriginalSize();
    if (Rotates(type))
        resizable->Rotate(dh.angle);
    if (Resizes(type))
        resizable->Resize(dh.radius, anchor);

    QPointF pressPoint = scenePos;
    QGraphicsView* view = resizable->GetView();
    if (g_rotationPolicy->magnetAllowed()) {
        const double a0 = std::round(s0Angle);
        double g1 = 0.0;
        const double a1 = std::round(NearestMultipleOf45(resizable->GetCurrentRotation(), &g1));
        const double before = AngleDistance(g0, a0);
        const double after = AngleDistance(g1, a1);
        const bool sameDistance = !view || view->mapFromScene(QPointF(handleNow.radius, 0)).x() ==
                                               view->mapFromScene(QPointF(handlePolar.radius, 0)).x();
        // Snaps only while nearing the same multiple, so a turn away from it is not pulled back.
        // Going from 40 to 42, the distance to 45 falls from 5 to 3, below 4.5, and the missing 3
        // degrees are added. A change of radius visible in the view rules the snap out.
        if (a0 == a1 && before > after && after < g_rotationPolicy->magnetRange() && sameDistance) {
            const double delta = a1 - g1;
            resizable->Rotate(delta);
            handle = RotatePoint(handle, delta, anchor);
            handleNow = PolarPoint(handle - anchor);
            pressPoint = RotatePoint(scenePos, delta, anchor);
            magnet->Magnetize(ViewPoint(pressPoint) - ViewPoint(scenePos));
        }
    }

    const std::pair<double, double> s1 = resizable->GetDirectionToOriginalSize();
    const double scale = view ? view->transform().m11() : 1.0;
    // Acts only while the width nears the original. A natural 200 x 150 scaled from 0.8 to 0.92
    // has 40, then 16, left in width for a dh.radius of 30, so extra is 30 * 16 / 24 = 20 and the
    // diagonal goes from 230 to 250. Without a resize both distances are equal and nothing
    // happens.
    if (std::fabs(s0.first) > SizeTolerance && std::fabs(s1.first) > SizeTolerance &&
        std::fabs(s0.first) > std::fabs(s1.first) && std::fabs(s1.first) < SizeMagnetViewPixels / scale) {
        const double extra = dh.radius * std::fabs(s1.first) / (std::fabs(s0.first) - std::fabs(s1.first));
        resizable->Resize(extra, Anchor());
        handle = ShiftPoint(handle, extra, handle - anchor);
        handleNow = PolarPoint(handle - anchor);
        pressPoint = ShiftPoint(scenePos, extra, handle - anchor);
        magnet->Magnetize(ViewPoint(pressPoint) - ViewPoint(scenePos));
    }

    // After a snap these hold the shifted points, so the next difference starts from the group as
    // it now stands.
    handleScenePos = handle;
    handlePolar = handleNow;
    pressPolar = PolarPoint(pressPoint - anchor);
    return true;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
