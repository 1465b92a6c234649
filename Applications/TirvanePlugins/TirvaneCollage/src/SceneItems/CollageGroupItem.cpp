/*
 * Puts the collage's canvas into the scene as a group around one CollageItem. That child holds the
 * record, so the group hands settings, opacity and rendering state through to it and keeps no
 * copy. The group is pinned to the scene's origin and leaves mouse presses to what lies beneath.
 * Turning, resizing and asking for metrics throw.
 */
#include <TirvaneCollage/Geometry/ICollageHelper.h>
#include <TirvaneCollage/SceneItems/CollageGroupItem.h>
#include <TirvaneCollage/SceneItems/CollageItem.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

// The base constructor takes the view by reference, so the scene must already have one when the
// group is created; with several, the first is used.
QGraphicsView& GroupView(QGraphicsScene& scene)
{
    if (scene.views().isEmpty())
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("A collage needs a scene shown in a view")));
    return *scene.views().first();
}

// Being noreturn lets GetMetrics, which must return a reference, end with this call.
[[noreturn]] void RefuseOnGroup()
{
    BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("Not implemented")));
}

}  // namespace

CollageGroupItem* CollageGroupItem::Create(QGraphicsScene& scene, DovizIded::IDovizIdedDrawer& shapes,
                                           ICollageHelper* helper)
{
    return new CollageGroupItem(scene, shapes, helper, nullptr);
}

CollageGroupItem::CollageGroupItem(QGraphicsScene& scene, DovizIded::IDovizIdedDrawer& shapes,
                                   ICollageHelper* helper, QGraphicsItem* parent)
    : ShapeGroupBase(GroupView(scene), shapes, parent)
{
    SetClingToEdges(false);
    item = CollageItem::Create(scene, helper);
    AddItem(SceneItemType::MainItem, item);
    // Needs the item made above, and sets the group's first visibility from the record.
    Setup(helper->GetSettings());
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
}

CollageGroupItem::~CollageGroupItem() = default;

// Takes nothing but the visibility from the record.
void CollageGroupItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    setVisible(record.IsSaved());
}

const DovizIded::ShapeInfoBase& CollageGroupItem::GetSettings() const
{
    return item->Settings();
}

DovizIded::ShapeInfoBase& CollageGroupItem::GetSettings()
{
    return item->Settings();
}

void CollageGroupItem::SetEnabled(bool on)
{
    ShapeGroupBase::SetEnabled(on);
    if (IsEnabled())
        item->setCursor(Qt::ArrowCursor);
    else
        item->unsetCursor();
    // Cleared after the base call, so the canvas stays fixed and unfocusable whatever that call
    // sets.
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
}

void CollageGroupItem::SetOpacity(int opacity)
{
    item->SetOpacity(opacity);
}

void CollageGroupItem::SetViewScale(double scale)
{
    // The canvas item and the base get the new scale first; the other children are placed last,
    // against the result.
    item->SetScale(scale);
    ShapeGroupBase::SetViewScale(scale);
    SetChildrenPosition();
}

void CollageGroupItem::SetChildrenPosition()
{
    ForeachItem([](SceneItemType type, ISceneItem* child) {
        // The canvas item is what the others are placed around, so it is skipped, as are children
        // that are not positionable.
        if (type == SceneItemType::MainItem)
            return;
        if (IPositionable* positionable = child->ToPositionable())
            positionable->SetPosition();
    });
}

void CollageGroupItem::SetPosition(const Conf::FrameInfo&)
{
    // The canvas is the image: the group stays at the scene's origin.
    setPos(0, 0);
    SetChildrenPosition();
}

void CollageGroupItem::SetRenderingStarted(bool started)
{
    item->SetRenderingStarted(started);
}

void CollageGroupItem::UpdateShapeGroup()
{
    // Qt has to hear of a geometry change before the bounds differ, so this precedes UpdateShape.
    prepareGeometryChange();
    item->UpdateShape();
    SetChildrenPosition();
}

const IMetrics& CollageGroupItem::GetMetrics() const
{
    RefuseOnGroup();
}

void CollageGroupItem::Rotate(double)
{
    RefuseOnGroup();
}

void CollageGroupItem::Resize(double, const QPointF&)
{
    RefuseOnGroup();
}

void CollageGroupItem::Resize(const QSizeF&, const QPointF&)
{
    RefuseOnGroup();
}

void CollageGroupItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // An ignored press goes on to the next item beneath, and the group does not become the mouse
    // grabber.
    event->ignore();
}

void CollageGroupItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->ignore();
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
