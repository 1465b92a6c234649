/*
 * Presents several shapes as one scene item with a resize and rotate grip and a close button. The
 * constructor builds a child item for each member of the record, and Setup later copies new
 * records into those children by id, then places and measures the group. Member positions are
 * fractions of the video frame and mark a member's centre, so pixel positions are derived from the
 * frame size. Rotating and closing change the settings record first and the display afterwards.
 */
#include <TirvaneDrawingTools/SceneItems/ShapeGroupItem.h>

#include <TirvaneDrawingTools/SceneItems/CloseItem.h>
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>
#include <TirvaneDrawingTools/SceneItems/ShapeBoundingRegion.h>

#include <TirvaneUtil/DrawingTools/SceneItemFactory.h>
#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>
#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <EditCore/Shapes/ShapeType.h>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

// Keeps a record's angle at 0 while the group is measured, and gives it back however the measuring ends.
class UnturnedLayout
{
public:
    explicit UnturnedLayout(DovizIded::PositionType& position) : m_position(position), m_angle(position.angle)
    {
        m_position.angle = 0.0;
    }
    ~UnturnedLayout() { m_position.angle = m_angle; }
    UnturnedLayout(const UnturnedLayout&) = delete;
    UnturnedLayout& operator=(const UnturnedLayout&) = delete;

private:
    DovizIded::PositionType& m_position;
    double m_angle;
};

}  // namespace

// The group's size limits: at least 20 x 20, no upper limit.
class ShapeGroupItem::Metrics : public virtual MetricsBase
{
public:
    // The base is constructed first, so m_minSize is ready when the diagonal is computed from it.
    Metrics() : MetricsBase(QSizeF(20, 20)), m_minDiagonal(calculateDiagonal(m_minSize)) {}

    double minDiagonal() const override { return m_minDiagonal; }

private:
    double m_minDiagonal;
};

ISceneItem* ShapeGroupItem::Create(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                                   const DovizIded::ShapeInfo& info)
{
    return new ShapeGroupItem(view, shapes, info->ToGroupInfo(), nullptr);
}

ShapeGroupItem::ShapeGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                               const DovizIded::GroupInfo& info, QGraphicsItem* parent)
    : ShapeGroupBase(view, shapes, parent),
      settings(std::make_unique<DovizIded::GroupInfo>(info)),
      metrics(std::make_unique<Metrics>())
{
    AddItem(SceneItemType::ResizeRotateGrip, new ResizeRotate(this, this, ResizerRotaterType::ResizeRotate,
                                                              {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto* close =
        new CloseItem(this, this, {0, 0, 0, 0, -1, 0, 0, -1, 1, 1, 0, 0}, QStringLiteral("CloseItemButton"));
    AddItem(SceneItemType::CloseButton, close);
    AddNonRotatible(close);

    const Conf::FrameInfo frame =
        static_cast<const DovizIded::IDovizIdedVideoInfoProvider&>(shapes).GetFrameInfo(-1);
    const double width = static_cast<std::uint32_t>(frame.width);
    const double height = static_cast<std::uint32_t>(frame.height);
    for (const DovizIded::ShapeInfo& member : settings->RenderingSettings().children) {
        ISceneItem* item = SceneItemFactory::CreateShape(member, this);
        AddItem(SceneItemType::MainItem, item);
        IShapeItem* shapeItem = item->ToShapeItem();
        shapeItem->Setup(*member);
        shapeItem->Resize(0.0);
        QGraphicsItem* graphics = item->ToGraphicsItem()->GetGraphics();
        const QPointF centre = graphics->boundingRect().center();
        graphics->setTransformOriginPoint(centre);
        // The record stores the centre but setPos places the item's origin, so the local centre is
        // subtracted. With width 1920, x = 0.5 and a centre at 50, the item goes to 910 and its
        // middle lands on 960.
        graphics->setPos(width * member->position.x - centre.x(), height * member->position.y - centre.y());
        graphics->setRotation(member->position.angle);
        itemsRect = itemsRect.united(GetShapeBoundingRegion(item->ToGraphicsItem()));
    }
    // Only the size is kept, with the corner at the group's own origin. This rectangle stays in
    // use when Setup returns early for an unsaved group.
    itemsRect.moveTopLeft(QPointF(0, 0));
    Setup(info);
}

ShapeGroupItem::~ShapeGroupItem()
{
    metrics.reset();
    settings.reset();
}

QRectF ShapeGroupItem::boundingRect() const
{
    return itemsRect;
}

QPainterPath ShapeGroupItem::shape() const
{
    QPainterPath path;
    // The whole rectangle counts as the group, gaps between members included, plus 1 unit on each
    // side: 100 x 50 becomes 102 x 52.
    path.addRect(itemsRect.adjusted(-1, -1, 1, 1));
    return path;
}

const DovizIded::ShapeInfoBase& ShapeGroupItem::GetSettings() const
{
    return *settings;
}

DovizIded::ShapeInfoBase& ShapeGroupItem::GetSettings()
{
    return *settings;
}

const IMetrics& ShapeGroupItem::GetMetrics() const
{
    return *metrics;
}

// Records of another type leave the group unchanged. Child items are neither created nor removed
// here: a member whose id matches no child is skipped, and a child without a member keeps its
// settings.
void ShapeGroupItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    if (record.GetShapeType() != DovizIded::ShapeTypeGroup)
        return;
    *settings = record.ToGroupInfo();
    setVisible(settings->saved);
    // A hidden group has taken over the new settings, but this call leaves its children and size
    // as they were.
    if (!isVisible())
        return;
    for (const DovizIded::ShapeInfo& member : settings->RenderingSettings().children) {
        for (ISceneItem* item : GetItems(SceneItemType::MainItem)) {
            IShapeItem* shapeItem = item->ToShapeItem();
            if (shapeItem && shapeItem->Settings().id == member->id) {
                shapeItem->Setup(*member);
                break;
            }
        }
    }
    {
        // The inner scope must end before the second SetPosition, which needs the real angle;
        // otherwise the group would be laid out at 0.
        const UnturnedLayout unturned(settings->position);
        SetPosition();
        MeasureMembers();
    }
    SetPosition();
    SetStackOrder(settings->stackOrder);
}

void ShapeGroupItem::MeasureMembers()
{
    QRectF united;
    for (ISceneItem* item : GetItems(SceneItemType::MainItem))
        united = united.united(GetShapeBoundingRegion(item->ToGraphicsItem()));
    united.moveTopLeft(QPointF(0, 0));
    // Qt has to be told while boundingRect still returns the old rectangle, or the scene's index
    // would go stale.
    prepareGeometryChange();
    itemsRect = united;
}

void ShapeGroupItem::SetChildrenPosition()
{
    const Conf::FrameInfo frame = GetFrameInfo();
    const double width = static_cast<std::uint32_t>(frame.width);
    const double height = static_cast<std::uint32_t>(frame.height);
    const QPointF g = pos();
    ForeachItem([&](SceneItemType, ISceneItem* item) {
        if (IPositionable* positionable = item->ToPositionable()) {
            positionable->SetPosition();
            return;
        }
        IShapeItem* shapeItem = item->ToShapeItem();
        if (!shapeItem)
            return;
        const DovizIded::ShapeInfoBase& member = shapeItem->Settings();
        QGraphicsItem* graphics = item->ToGraphicsItem()->GetGraphics();
        const QPointF centre = graphics->boundingRect().center();
        graphics->setTransformOriginPoint(centre);
        // setPos is relative to the parent, so the group's position is taken off too. With width
        // 1920, x = 0.5, a centre at 50 and the group at 800, the result is 110, and 800 + 110 +
        // 50 is 960 again.
        graphics->setPos(width * member.position.x - centre.x() - g.x(),
                         height * member.position.y - centre.y() - g.y());
        graphics->setRotation(member.position.angle);
    });
}

void ShapeGroupItem::Rotate(double delta)
{
    // The change is added to the stored angle, so successive calls accumulate, whereas SetRotation
    // replaces the angle.
    const double angle = WrappedGroupAngle(settings->position.angle + delta);
    settings->position.angle = angle;
    RotateGroup(angle);
}

void ShapeGroupItem::SetRotation(int degrees)
{
    settings->position.angle = degrees;
    SetPosition();
}

void ShapeGroupItem::Close()
{
    // Cleared before Apply, so the settings already say unsaved by then; the signal goes out last,
    // once the group is hidden.
    settings->saved = false;
    hide();
    Apply();
    emit itemClosed();
}

void ShapeGroupItem::SetEnabled(bool on)
{
    ShapeGroupBase::SetEnabled(on);
    // Read back from the base class instead of using the argument, so the cursors follow the state
    // that is really in force.
    const bool enabled = IsEnabled();
    const auto apply = [enabled](QGraphicsItem* graphics) {
        if (enabled)
            graphics->setCursor(Qt::SizeAllCursor);
        else
            graphics->unsetCursor();
    };
    apply(this);
    for (ISceneItem* item : GetItems(SceneItemType::MainItem))
        apply(item->ToGraphicsItem()->GetGraphics());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
