/*
 * Puts a tool button on a group that calls Close on its IClosable, which must also be an
 * IGraphicsGroupItem and outlive the button. CancelRotation places the button anew and turns it
 * against the group, so that it stays upright.
 */
#include <TirvaneDrawingTools/SceneItems/CloseItem.h>

#include <TirvaneUtil/UI/SceneItems/IGraphicsGroupItem.h>

#include <QGraphicsItemGroup>
#include <QToolButton>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

const QGraphicsItemGroup& ClosableGroup(IClosable* closable)
{
    return *dynamic_cast<IGraphicsGroupItem&>(*closable).GetGraphicsGroup();
}

}  // namespace

CloseItem::CloseItem(ISceneItem* owner, IClosable* closable, const Positionable::Initializer& initializer,
                     const QString& objectName)
    : SceneGraphicsItemT<GraphicsProxyWidget>(owner),
      Positionable(ClosableGroup(closable), *this, initializer),
      closable(closable)
{
    auto* button = new QToolButton();
    button->setObjectName(objectName);
    QObject::connect(button, &QToolButton::clicked, [closable] { closable->Close(); });
    setWidget(button);
    setAcceptDrops(false);
    SetOrigin();
}

void CloseItem::CancelRotation()
{
    const QGraphicsItemGroup& group = ClosableGroup(closable);
    const double theta = group.rotation() * M_PI / 180.0;
    const QRectF r = boundingRect();
    const QRectF g = group.boundingRect();
    const Initializer& k = GetInitializer();
    // The button's corner in the unrotated layout: fractions of the group's size, fractions of the
    // button's size, then a fixed offset.
    const QPointF p(
        g.x() + k[0] * g.width() + k[1] * g.height() + k[4] * r.width() + k[5] * r.height() + k[10],
        g.y() + k[2] * g.width() + k[3] * g.height() + k[6] * r.width() + k[7] * r.height() + k[11]);
    const QPointF o(k[8] * (r.x() + r.width()), k[9] * (r.y() + r.height()));
    const QPointF c = r.center();
    const QPointF turned(c.x() + std::cos(theta) * (o.x() - c.x()) - std::sin(theta) * (o.y() - c.y()),
                         c.y() + std::sin(theta) * (o.x() - c.x()) + std::cos(theta) * (o.y() - c.y()));
    // Puts the turned anchor where the plain one would lie, which leaves the button's centre at p
    // + c for any angle. For a 20 x 20 button with anchor (0, 0) at 90 degrees, turned is (20, 0)
    // and the position p - (20, 0).
    setPos(p + o - turned);
    setTransformOriginPoint(turned);
    setRotation(-group.rotation());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
