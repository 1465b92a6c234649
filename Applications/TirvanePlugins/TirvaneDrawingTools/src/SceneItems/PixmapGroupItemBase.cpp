/*
 * Keeps a scene group whose picture can be moved, turned and scaled, with its state in records it
 * only points to: infoBase holds the centre as fractions of the frame and the angle, infoScale the
 * two factors. A turn or resize goes into those records first, then SetScaleImpl, SetPosition or
 * RotateGroup brings the item into line with them. The shape provider and both records have to be
 * set before that. Grip drags change the state step by step, and Apply commits it to the document.
 */
#include <TirvaneDrawingTools/SceneItems/PixmapGroupItemBase.h>

#include <TirvaneDrawingTools/SceneItems/BorderResizer.h>
#include <TirvaneDrawingTools/SceneItems/IShapeProvider.h>
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>

#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

constexpr double PixmapScaleTolerance = 0.00001;
constexpr double PixmapAngleBand = 180.00001;
const char* const ResetSizeTitle =
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDrawingTools::ShapeGroupBase", "Reset size");

bool IsOne(double value)
{
    return std::fabs(value - 1.0) <= PixmapScaleTolerance;
}

// An angle in degrees brought into [-180, 180) unless it lies within the tolerance of that range.
double NormalisedAngle(double angle)
{
    // The band lets 180 through as it is, where the formula below would turn it into -180.
    if (angle > -PixmapAngleBand && angle < PixmapAngleBand)
        return angle;
    // fmod keeps the sign of its first argument, so angles below -180 are raised first: -190
    // becomes 170, while 190 goes straight to fmod(370, 360) - 180 = -170.
    while (angle < -180.0)
        angle += 360.0;
    return std::fmod(angle + 180.0, 360.0) - 180.0;
}

}  // namespace

// The group's size limits: at least 2 x 2, no upper limit; the size is that of the group's bounds.
class PixmapGroupItemBase::Metrics : public virtual MetricsBase
{
public:
    explicit Metrics(const QGraphicsItem& item) : MetricsBase(QSizeF(2, 2)), m_item(item) {}

    QSizeF size() const override { return m_item.boundingRect().size(); }
    double minDiagonal() const override { return calculateDiagonal(m_minSize); }

private:
    const QGraphicsItem& m_item;
};

PixmapGroupItemBase::PixmapGroupItemBase(QGraphicsView& view, DovizIded::IDovizIdedDrawer& drawer,
                                         QGraphicsItem* parent)
    : ShapeGroupBase(view, drawer, parent), metrics(std::make_unique<Metrics>(*this))
{
    resetSizeAction = new QAction(this);

    // Centred over the top edge and standing wholly above it: x is half the group's width minus
    // half the grip's, y is minus the grip's height, and its origin is its bottom centre.
    auto* rotate = new ResizeRotate(this, this, ResizerRotaterType::Rotate,
                                    {0.5, 0, 0, 0, -0.5, 0, 0, -1, 0.5, 1, 0, 0});
    AddItem(SceneItemType::RotateGrip, rotate);
    rotate->setZValue(UIDefaultValue::ZValue::RotateItem);
    BorderResizer::AddSideResizers(this);
    ResizeRotate::AddCornerResizers(this);

    // The stacking entries stay alive for the keyboard shortcuts but leave the menu.
    for (const auto& entry : menuActions) {
        // removeAction only takes the entry out of the menu; HandleContextMenu still dereferences
        // these actions through menuActions.
        if (entry.second)
            contextMenu.removeAction(entry.second.data());
    }
    for (QAction* action : contextMenu.actions()) {
        if (action->isSeparator())
            contextMenu.removeAction(action);
    }
    if (!contextMenu.actions().isEmpty())
        contextMenu.addSeparator();
    resetSizeAction->setText(QString::fromUtf8(ResetSizeTitle));
    // The untranslated title stays in the property, from which UpdateContextMenuTitles sets the
    // text in the current language.
    resetSizeAction->setProperty("actionTitle", QString::fromUtf8(ResetSizeTitle));
    contextMenu.addAction(resetSizeAction.data());
    connect(resetSizeAction.data(), &QAction::triggered, this, [this] { ResetSize(); });
    UpdateContextMenuTitles();
}

PixmapGroupItemBase::~PixmapGroupItemBase()
{
    metrics.reset();
}

void PixmapGroupItemBase::SetShapeProvider(IShapeProvider* provider)
{
    shapeProvider = provider;
}

void PixmapGroupItemBase::SetInfoBase(DovizIded::ShapeInfoBase* info)
{
    infoBase = info;
}

void PixmapGroupItemBase::SetInfoScale(DovizIded::ScaleType* scale)
{
    infoScale = scale;
}

IShapeProvider* PixmapGroupItemBase::GetShapeProvider() const
{
    return shapeProvider;
}

QGraphicsScene* PixmapGroupItemBase::GetScene() const
{
    return scene();
}

QPointF PixmapGroupItemBase::GetPosition() const
{
    return pos();
}

DovizIded::ScaleType PixmapGroupItemBase::GetScale() const
{
    return *infoScale;
}

double PixmapGroupItemBase::GetRotation() const
{
    return infoBase->position.angle;
}

QRectF PixmapGroupItemBase::boundingRect() const
{
    return shapeProvider ? shapeProvider->GetItemBoundingRect() : QRectF();
}

// Factors that bring the unscaled picture to the target size: 400 x 150 from a natural 200 x 100
// gives 2 and 1.5. The natural sides must not be zero.
DovizIded::ScaleType PixmapGroupItemBase::ComputeScale(const QSizeF& target) const
{
    const QRectF natural = shapeProvider->GetItemRect();
    return DovizIded::ScaleType(target.width() / natural.width(), target.height() / natural.height());
}

// The divisor that turns scene distances into the record's fractions. With no scene at hand, 1 x 1
// avoids a division by zero.
QSizeF PixmapGroupItemBase::SceneSize() const
{
    QGraphicsScene* own = scene() ? scene() : (view ? view->scene() : nullptr);
    return own ? own->sceneRect().size() : QSizeF(1, 1);
}

void PixmapGroupItemBase::SetScaleImpl(const DovizIded::ScaleType& scale)
{
    // Has to come before the provider's transform changes, because boundingRect is taken from the
    // provider and the scene indexes items by it.
    prepareGeometryChange();
    infoScale->X = scale.X;
    infoScale->Y = scale.Y;
    shapeProvider->SetTransform(QTransform(scale.X, 0, 0, scale.Y, 0, 0));
    // The centre of the bounds has moved with the new size, so the group is placed again from the
    // record.
    SetPosition();
    TransBoundableUpdate();
    resetSizeAction->setEnabled(!(IsOne(scale.X) && IsOne(scale.Y)));
    ScaleChanged();
}

void PixmapGroupItemBase::SetPosition(const Conf::FrameInfo& frame)
{
    DovizIded::DocumentFrameInfo info;
    static_cast<Conf::FrameInfo&>(info) = frame;
    shapes.SetFrameInfo(info);
    const QRectF bounds = boundingRect();
    setTransformOriginPoint(bounds.center());
    // The record holds the centre as fractions: 0.5 and 0.5 on a 1920 x 1080 frame give (960,
    // 540), and bounds of 200 x 100 from (0, 0) put the item at (860, 490).
    rotationPoint = QPointF(static_cast<std::uint32_t>(frame.width) * infoBase->position.x,
                            static_cast<std::uint32_t>(frame.height) * infoBase->position.y);
    setPos(rotationPoint - bounds.center());
    PlaceChildren();
}

void PixmapGroupItemBase::PlaceChildren()
{
    ForeachItem([](SceneItemType, ISceneItem* item) {
        if (IPositionable* positionable = item->ToPositionable())
            positionable->SetPosition();
    });
    RotateGroup(infoBase->position.angle);
}

void PixmapGroupItemBase::RepositionAndRotate()
{
    PlaceChildren();
}

void PixmapGroupItemBase::ResetSize()
{
    SetScaleImpl(DovizIded::ScaleType(1.0, 1.0));
    PlaceChildren();
    Apply();
}

// Adds delta in degrees to the shown angle, so 170 turned by 20 is stored as -170. Nothing is
// committed here; the grip does that on release.
void PixmapGroupItemBase::Rotate(double delta)
{
    const double angle = NormalisedAngle(rotation() + delta);
    infoBase->position.angle = angle;
    RotateGroup(angle);
    TransBoundableUpdate();
}

void PixmapGroupItemBase::SetRotation(int degrees)
{
    infoBase->position.angle = degrees;
    SetPosition();
}

// Grows the diagonal by delta with the proportions kept, while the corner at the anchor stays in
// place.
void PixmapGroupItemBase::Resize(double delta, const QPointF& anchor)
{
    const QRectF r = boundingRect();
    // Only growth is stopped past the largest side, so an oversized picture can still be made
    // smaller.
    if (delta > 0 && std::max(r.width(), r.height()) > MaximumSide)
        return;
    const double w = r.width();
    const double h = r.height();
    const double ratio = h / w;
    // The width's share of the diagonal is 1 / sqrt(ratio * ratio + 1): with 300 x 400 and delta
    // 50 the width gains 30, the factor is 1.1 and the diagonal goes from 500 to 550.
    const double newWidth = delta / std::sqrt(ratio * ratio + 1.0) + w;
    if (newWidth < 1.0)
        return;
    // The anchored corner can only stay put if the centre moves half of delta away from it.
    const QPointF shift = ShiftPoint(QPointF(0, 0), delta / 2.0, rotationPoint - anchor);
    const QSizeF sceneSize = SceneSize();
    infoBase->position.x += shift.x() / sceneSize.width();
    infoBase->position.y += shift.y() / sceneSize.height();
    const double factor = newWidth / w;
    SetScaleImpl(DovizIded::ScaleType(infoScale->X * factor, infoScale->Y * factor));
}

void PixmapGroupItemBase::Resize(const QSizeF& delta, const QPointF& gripPoint)
{
    const QRectF r(QPointF(0, 0), boundingRect().size());
    const QPointF c(r.width() / 2.0, r.height() / 2.0);
    const auto signOf = [](double value) { return static_cast<double>((value > 0) - (value < 0)); };
    const QPointF v(delta.width() * signOf((gripPoint.x() - c.x()) * delta.width()),
                    delta.height() * signOf((gripPoint.y() - c.y()) * delta.height()));
    // The sides are measured along the group's own axes, so the shift of the centre is turned by
    // the group's angle before it is added to the scene fractions.
    const QPointF turned = RotatePoint(v, infoBase->position.angle, QPointF(0, 0));
    const QSizeF sceneSize = SceneSize();
    infoBase->position.x += turned.x() / 2.0 / sceneSize.width();
    infoBase->position.y += turned.y() / 2.0 / sceneSize.height();
    SetScaleImpl(ComputeScale(QSizeF(r.width() + delta.width(), r.height() + delta.height())));
}

// A resize grip works from the opposite corner: placement (1, 1) gives the top left and (0, 1) the
// top right. A type with the Rotate bit uses the centre.
QPointF PixmapGroupItemBase::GetRotationPoint(ResizerRotaterType type, const QPointF& placement) const
{
    if (static_cast<int>(type) & static_cast<int>(ResizerRotaterType::Rotate))
        return ShapeGroupBase::GetRotationPoint(type, placement);
    const QRectF r = boundingRect();
    return mapToScene(QPointF((1.0 - placement.x()) * r.width(), (1.0 - placement.y()) * r.height()));
}

std::pair<double, double> PixmapGroupItemBase::GetDirectionToOriginalSize() const
{
    const QSizeF natural = shapeProvider->GetItemRect().size();
    // Unequal factors have no uniform way back to 1; the zero pair also keeps the size magnet of
    // ResizeRotate out.
    if (std::fabs(infoScale->X - infoScale->Y) > PixmapScaleTolerance)
        return {0.0, 0.0};
    return {(1.0 - infoScale->X) * natural.width(), (1.0 - infoScale->Y) * natural.height()};
}

// Each number alone evens the factors: with 2 and 1.5 on a natural 200 x 100 the pair is (-100,
// 50), so either the width drops to 300 or the height grows to 200.
std::pair<double, double> PixmapGroupItemBase::GetDirectionToOriginalAspect() const
{
    const QSizeF natural = shapeProvider->GetItemRect().size();
    if (std::fabs(infoScale->X - infoScale->Y) <= PixmapScaleTolerance)
        return {0.0, 0.0};
    return {(infoScale->Y - infoScale->X) * natural.width(),
            (infoScale->X - infoScale->Y) * natural.height()};
}

const IMetrics& PixmapGroupItemBase::GetMetrics() const
{
    return *metrics;
}

void PixmapGroupItemBase::Close()
{
    // The cleared flag also drops the shape from the stacking order. It is committed before
    // listeners hear of the closing.
    infoBase->saved = false;
    hide();
    Apply();
    emit itemClosed();
}

void PixmapGroupItemBase::Move(int dx, int dy)
{
    ShapeGroupBase::Move(dx, dy);
    if (dx != 0 || dy != 0)
        TransBoundableUpdate();
}

void PixmapGroupItemBase::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    ShapeGroupBase::mouseMoveEvent(event);
    TransBoundableUpdate();
}

void PixmapGroupItemBase::SetEnabled(bool on)
{
    ShapeGroupBase::SetEnabled(on);
    // Asks for the resulting state, since the base class refuses to enable a group whose first
    // child is hidden.
    if (IsEnabled())
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

void PixmapGroupItemBase::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!IsEnabled())
        return;
    contextMenu.exec(event->screenPos());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
