/*
 * Gives scene shapes their common behaviour: a group of child items placed from the record that
 * GetSettings returns. SetPosition turns the record's fractions of the frame into scene
 * coordinates, and a finished drag turns the new centre back into fractions. Dragging and stacking
 * change the record first and then commit it to the document through shapes. If a commit throws an
 * Exception, the error is reported and the affected groups are set up again from what the document
 * holds. Menu entries and keyboard shortcuts for stacking share one path, HandleContextMenu.
 */
#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>

#include "SceneItems/EdgeCling.h"

#include <TirvaneDrawingTools/SceneItems/IShapeProvider.h>
#include <TirvaneDrawingTools/SceneItems/ITransformProvider.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Drawing/BorderUtils.h>
#include <TirvaneUtil/Utils/KeyCodes.h>
#include <TirvaneUtil/Utils/Mapping/Magnet.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/get_error_info.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

// The menu's own titles, in two groups: the stacking actions, then the split of a group of shapes. The
// running index over both groups is the action's key.
const std::vector<std::vector<const char*>> MenuTitleGroups = {
    {QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDrawingTools::ShapeGroupBase", "Move Forward"),
     QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDrawingTools::ShapeGroupBase", "Move to Front"),
     QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDrawingTools::ShapeGroupBase", "Move Backward"),
     QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDrawingTools::ShapeGroupBase", "Move to Back")},
    {QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDrawingTools::ShapeGroupBase", "Split")},
};

const char* const ActionTitleProperty = "actionTitle";
constexpr double AngleTolerance = 1e-5;

// A group as the stacking operations order it: by z value, then by record id, so that groups of equal
// value keep entries of their own.
struct StackEntry
{
    double z;
    std::int32_t id;
    ShapeGroupBase* group;

    bool operator<(const StackEntry& other) const { return std::tie(z, id) < std::tie(other.z, other.id); }
};

// Lists the saved groups of the scene from the bottom of the stack to the top. A group outside the
// z limits is left out, so HandleContextMenu finds no entry for it and gives up. Two groups with
// equal z value and equal id would collapse into one entry.
std::vector<StackEntry> StackCandidates(QGraphicsScene* scene)
{
    std::set<StackEntry> entries;
    if (!scene)
        return {};
    for (QGraphicsItem* item : scene->items()) {
        auto* group = dynamic_cast<ShapeGroupBase*>(item);
        if (!group || !group->GetSettings().saved)
            continue;
        const double z = group->zValue();
        if (z < DovizIded::InfoTypeBase::ZValueMin || z > DovizIded::InfoTypeBase::ZValueMax)
            continue;
        entries.insert({z, group->GetSettings().id, group});
    }
    return {entries.begin(), entries.end()};
}

std::string DescriptionOf(const Exception& error)
{
    const std::string* description = boost::get_error_info<TagDescription>(error);
    return description ? *description : std::string();
}

}  // namespace

const char* const ShapeGroupBase::NoCandidateError =
    "Unreal logic - there are no visible scene items but context menu function is called!";
const char* const ShapeGroupBase::FrontLimitError =
    "ZValue for new ShapeInfo item is greater than maximum allowed! Cannot move to Front!";
const char* const ShapeGroupBase::BackLimitError =
    "ZValue for new ShapeInfo item is less than minimum allowed! Cannot move to Back!";

ShapeGroupBase::ShapeGroupBase(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                               QGraphicsItem* parent)
    : QObject(nullptr),
      QGraphicsItemGroup(parent),
      GroupRotatable(this),
      view(&view),
      shapes(shapes),
      magnet(std::make_unique<Magnet>())
{
    namespace Channels = TirvaneInt::IObjectsConnectorID;
    // The leading 2 and 1 in these strings are Qt's own codes for a signal and a slot, as its
    // SIGNAL and SLOT macros write them. The compiler does not check the signatures, so they have
    // to be kept in step with the declarations by hand.
    Util::ObjectsConnector::registerEmitter(Channels::COPY_SELECTED_SCENE_ITEMS_TO_CLIPBOARD, this,
                                            "2shapeCopied()", false);
    Util::ObjectsConnector::registerEmitter(Channels::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                            "2copyEnabled(MenuActionType)", false);
    Util::ObjectsConnector::registerEmitter(Channels::REQUEST_MENU_PROVIDER, this,
                                            "2requestMenuProvider(IAppMenuProvider*&)", false);
    Util::ObjectsConnector::registerEmitter(
        Channels::STATISTIC_ERROR, this, "2statisticError(const std::string &, const std::string &)", false);
    Util::ObjectsConnector::registerEmitter(
        Channels::THROW, this, "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
    Util::ObjectsConnector::registerEmitter(TirvaneUtilText::IObjectsConnectorID::TEXT_SPLIT_SHAPE_GROUP,
                                            this, "2splitShapeGroup(int)", true);
    Util::ObjectsConnector::registerReceiver(Channels::EDIT_MENU_ACTION_TRIGGERED, this,
                                             "1OnMenuActionTriggered(MenuActionType)", false);
    // Comes after the emitters are registered, as BuildMenu already sends requestMenuProvider.
    BuildMenu();
    // The group would otherwise take the mouse events meant for its grips.
    setHandlesChildEvents(false);
}

ShapeGroupBase::~ShapeGroupBase()
{
    magnet.reset();
    // Only the lookup table is emptied. The items are Qt children of the group since AddItem and
    // are deleted with it.
    childItems.clear();
    menuActions.clear();
}

void ShapeGroupBase::BuildMenu()
{
    contextMenu.setObjectName("workspaceContextMenu");
    // A receiver of the signal fills this in by reference. If none does, the menu starts with the
    // stacking entries.
    IAppMenuProvider* provider = nullptr;
    emit requestMenuProvider(provider);
    if (provider) {
        for (int type : {MenuActionType::Cut, MenuActionType::Copy, MenuActionType::Remove}) {
            if (QAction* action = provider->GetAction(type))
                contextMenu.addAction(action);
        }
    }
    int key = 0;
    for (const auto& titles : MenuTitleGroups) {
        if (!contextMenu.actions().isEmpty())
            contextMenu.addSeparator();
        for (const char* title : titles) {
            QAction* action = contextMenu.addAction(QString());
            action->setProperty(ActionTitleProperty, QString::fromUtf8(title));
            action->setData(key);
            // The running index is cast to StackOrderAction, so the order of MenuTitleGroups has
            // to match the enumerators. HandleContextMenu reads the same number back from the
            // action's data.
            menuActions[static_cast<StackOrderAction>(key)] = action;
            ++key;
        }
    }
    UpdateContextMenuTitles();
}

void ShapeGroupBase::UpdateContextMenuTitles()
{
    // The name of this class, also for derived ones, because the titles are registered under that
    // translation context.
    const char* context = ShapeGroupBase::staticMetaObject.className();
    for (QAction* action : contextMenu.actions()) {
        // Translating from the kept source title lets this run again after each change of
        // language. Actions without the property keep their text.
        const QVariant title = action->property(ActionTitleProperty);
        if (title.isValid())
            action->setText(QCoreApplication::translate(context, title.toString().toUtf8().constData()));
    }
}

void ShapeGroupBase::UpdateLocale()
{
    UpdateContextMenuTitles();
}

QAction* ShapeGroupBase::MenuAction(StackOrderAction key) const
{
    const auto found = menuActions.find(key);
    return found == menuActions.end() ? nullptr : found->second.data();
}

void ShapeGroupBase::AddItem(SceneItemType type, ISceneItem* item)
{
    // Several children may share a type, as the four corner resizers do. addToGroup makes the
    // group the item's parent.
    childItems.emplace(type, item);
    QGraphicsItem* graphics = item->ToGraphicsItem()->GetGraphics();
    addToGroup(graphics);
    // Behind the parent, the main item lies under what the group paints itself, such as the
    // border.
    graphics->setFlag(QGraphicsItem::ItemStacksBehindParent, type == SceneItemType::MainItem);
}

ISceneItem* ShapeGroupBase::GetItem(SceneItemType type) const
{
    const auto found = childItems.find(type);
    return found == childItems.end() ? nullptr : found->second;
}

ISceneItem* ShapeGroupBase::MainItem() const
{
    return GetItem(SceneItemType::MainItem);
}

std::vector<ISceneItem*> ShapeGroupBase::GetItems(SceneItemType type)
{
    std::vector<ISceneItem*> items;
    const auto range = childItems.equal_range(type);
    for (auto it = range.first; it != range.second; ++it)
        items.push_back(it->second);
    return items;
}

std::vector<const ISceneItem*> ShapeGroupBase::GetItems(SceneItemType type) const
{
    std::vector<const ISceneItem*> items;
    const auto range = childItems.equal_range(type);
    for (auto it = range.first; it != range.second; ++it)
        items.push_back(it->second);
    return items;
}

void ShapeGroupBase::ForeachItem(const std::function<void(SceneItemType, ISceneItem*)>& call)
{
    for (const auto& child : childItems)
        call(child.first, child.second);
}

void ShapeGroupBase::ForeachItem(const std::function<void(SceneItemType, const ISceneItem*)>& call) const
{
    for (const auto& child : childItems)
        call(child.first, child.second);
}

void ShapeGroupBase::SetStackOrder(double z)
{
    setZValue(z);
}

// Shifts the item alone; the record keeps its old position here.
void ShapeGroupBase::Move(int dx, int dy)
{
    setPos(pos() + QPointF(dx, dy));
}

Conf::FrameInfo ShapeGroupBase::GetFrameInfo() const
{
    // The cast picks one of the GetFrameInfo functions that shapes inherits; SetPosition takes
    // another one, which has an index.
    return static_cast<const DovizIded::IDrawableItemHandler&>(shapes).GetFrameInfo();
}

QRectF ShapeGroupBase::boundingRect() const
{
    if (childItems.empty())
        return QRectF();
    // The first child alone defines the bounds. Qt's default, the union of all children, would let
    // the grips enlarge the rectangle they are placed by.
    return childItems.begin()->second->ToGraphicsItem()->GetGraphics()->boundingRect();
}

QPainterPath ShapeGroupBase::shape() const
{
    if (childItems.empty())
        return QPainterPath();
    return childItems.begin()->second->ToGraphicsItem()->GetGraphics()->shape();
}

void ShapeGroupBase::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    QGraphicsItemGroup::paint(painter, option, widget);
    if (NeedBorder())
        BorderUtils::PaintBorder(painter, option, widget, nullptr);
}

bool ShapeGroupBase::NeedBorder() const
{
    return enabled;
}

QGraphicsView* ShapeGroupBase::GetView() const
{
    return view;
}

QPointF ShapeGroupBase::GetRotationPoint(ResizerRotaterType, const QPointF&) const
{
    return rotationPoint;
}

double ShapeGroupBase::GetCurrentRotation() const
{
    return rotation();
}

std::pair<double, double> ShapeGroupBase::GetDirectionToOriginalSize() const
{
    // A zero pair keeps the size magnet in ResizeRotate from acting.
    return {0.0, 0.0};
}

std::pair<double, double> ShapeGroupBase::GetDirectionToOriginalAspect() const
{
    return {0.0, 0.0};
}

bool ShapeGroupBase::IsSelected() const
{
    return IsEnabled();
}

const std::string& ShapeGroupBase::GetClassId() const
{
    return GetSettings().GetClassId();
}

void ShapeGroupBase::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    DovizIded::ShapeInfo(GetSettings()).Serialize(serializer);
}

void ShapeGroupBase::Deserialize(const SP<const RudidUtil::ISerializer>&)
{
    BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("Not implemented")));
}

MenuActionType ShapeGroupBase::GetMenuActionType() const
{
    return static_cast<MenuActionType>(MenuActionType::Copy | MenuActionType::Cut | MenuActionType::Remove);
}

// Commits

void ShapeGroupBase::Apply()
{
    Commit(DovizIded::ShapeInfo(GetSettings()));
}

// Only Exception is handled here; other exception types reach the caller. boost::current_exception
// has to be called inside the handler, while the exception is still being handled.
void ShapeGroupBase::Commit(const DovizIded::ShapeInfo& record)
{
    try {
        DovizIded::ShapeInfoBase::Ptr stored;
        shapes.ApplyShape(record, stored);
    } catch (const Exception& error) {
        RestoreAfterFailure(boost::current_exception(), error.what(), DescriptionOf(error), {this});
    }
}

// Commits both sides of a stack exchange in one call to the document, this group with role 1 and
// the other with role 2. The caller has already changed both records, so after a failure the group
// that owns the other record is looked up by id and both are restored.
void ShapeGroupBase::ChangeZValueWithShapeInfo(const DovizIded::ShapeInfoBase& other)
{
    std::vector<DovizIded::ShapeInfo> records{DovizIded::ShapeInfo(GetSettings()),
                                              DovizIded::ShapeInfo(other)};
    records[0]->changeRole = 1;
    records[1]->changeRole = 2;
    try {
        shapes.ApplyShapes(records);
    } catch (const Exception& error) {
        std::vector<ShapeGroupBase*> groups{this};
        if (scene()) {
            for (QGraphicsItem* item : scene()->items()) {
                auto* group = dynamic_cast<ShapeGroupBase*>(item);
                if (group && group != this && group->GetSettings().id == other.id)
                    groups.push_back(group);
            }
        }
        RestoreAfterFailure(boost::current_exception(), error.what(), DescriptionOf(error), groups);
    }
}

// Logs, emits the error signals, then puts each group back to its stored state. The error is not
// thrown on, so the callers of Commit get no sign of the failure.
void ShapeGroupBase::RestoreAfterFailure(const boost::exception_ptr& error, const std::string& text,
                                         const std::string& description,
                                         const std::vector<ShapeGroupBase*>& groups)
{
    LOG(ERROR) << "The shape could not be committed: " << text;
    emit statisticError(text, description);
    emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    for (ShapeGroupBase* group : groups)
        group->RestoreFromDocument();
}

void ShapeGroupBase::RestoreFromDocument()
{
    const std::int32_t id = GetSettings().id;
    // A shape with this id has no stored record to go back to.
    if (id == DovizIded::ShapeInfoBase::NEW_ID)
        return;
    try {
        const DovizIded::ShapeInfo record = shapes.GetShape(id, -1);
        if (record.IsEmpty())
            return;
        Setup(*record);
        SetPosition(GetFrameInfo());
    } catch (const Exception& error) {
        // Only logged, because RestoreAfterFailure would lead back here.
        LOG(ERROR) << "The shape " << id << " could not be read back from the document: " << error.what();
    }
}

// Enabling

void ShapeGroupBase::SetEnabled(bool on)
{
    const bool old = enabled;
    // Enabling needs a visible first child, so a hidden shape cannot show its grips.
    enabled =
        on && !childItems.empty() && childItems.begin()->second->ToGraphicsItem()->GetGraphics()->isVisible();
    for (const auto& child : childItems) {
        // The main item is left alone, which keeps the picture visible when the group is disabled.
        if (child.first == SceneItemType::MainItem)
            continue;
        QGraphicsItem* graphics = child.second->ToGraphicsItem()->GetGraphics();
        graphics->setEnabled(enabled);
        graphics->setVisible(enabled);
    }
    setFlag(QGraphicsItem::ItemIsMovable, enabled);
    // An item that cannot take focus gets no key events, so the stacking shortcuts depend on this
    // flag.
    setFlag(QGraphicsItem::ItemIsFocusable, enabled);
    // Sent only on a real change, with 0 as the set of available actions once the group is
    // disabled.
    if (enabled != old)
        emit copyEnabled(enabled ? GetMenuActionType() : static_cast<MenuActionType>(0));
}

bool ShapeGroupBase::IsEnabled() const
{
    return enabled;
}

void ShapeGroupBase::SetActive(bool on)
{
    active = on;
    // Deactivating also disables. Activating alone does not enable a disabled group; it applies
    // the present state again.
    SetEnabled(on ? enabled : false);
}

bool ShapeGroupBase::IsActive() const
{
    return active;
}

void ShapeGroupBase::SetViewScale(double scale)
{
    // Everything but the main item takes the scale, about its own transform origin, so a corner
    // grip stays centred on its corner.
    for (const auto& child : childItems) {
        if (child.first != SceneItemType::MainItem)
            child.second->ToGraphicsItem()->GetGraphics()->setScale(scale);
    }
}

// Placement

void ShapeGroupBase::SetPosition()
{
    const DovizIded::DocumentFrameInfo frame =
        static_cast<const DovizIded::IDovizIdedVideoInfoProvider&>(shapes).GetFrameInfo(-1);
    shapes.SetFrameInfo(frame);
    SetPosition(frame);
}

void ShapeGroupBase::ResetPosition(const Conf::FrameInfo& frame)
{
    DovizIded::DocumentFrameInfo info;
    static_cast<Conf::FrameInfo&>(info) = frame;
    shapes.SetFrameInfo(info);
    SetPosition(frame);
}

void ShapeGroupBase::SetPosition(const Conf::FrameInfo& frame)
{
    const QRectF bounds = boundingRect();
    const QPointF origin = bounds.topLeft() + QPointF(bounds.width() / 2.0, bounds.height() / 2.0);
    // Turning about the centre keeps the point given by the record where it is.
    setTransformOriginPoint(origin);
    const DovizIded::ShapeInfoBase& record = GetSettings();
    // With a 1000 x 500 frame, fractions 0.25 and 0.5 and bounds of 100 x 40 from (10, 10), the
    // centre belongs at (250, 250), the origin is (60, 30) and the item goes to (190, 220).
    rotationPoint = QPointF(frame.width * record.position.x, frame.height * record.position.y);
    setPos(rotationPoint - origin);
    SetChildrenPosition();
    RotateGroup(record.position.angle);
}

void ShapeGroupBase::SetChildrenPosition()
{
    for (const auto& child : childItems) {
        if (child.first == SceneItemType::MainItem)
            continue;
        if (IPositionable* positionable = child.second->ToPositionable())
            positionable->SetPosition();
    }
}

// Dragging

QRectF ShapeGroupBase::SceneBounds() const
{
    return mapToScene(boundingRect()).boundingRect();
}

void ShapeGroupBase::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!shape().contains(event->pos())) {
        // Lets an item below receive the press.
        event->ignore();
        return;
    }
    magnet->Reset();
    // A click without a move then commits nothing on release.
    moved = false;
    QGraphicsItemGroup::mousePressEvent(event);
}

void ShapeGroupBase::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (magnet->IsMagnetizeInProcess()) {
        // The event is swallowed while the magnet holds, so the group stays where it clung.
        event->accept();
        return;
    }
    moved = true;
    const QRectF before = SceneBounds();
    QGraphicsItemGroup::mouseMoveEvent(event);
    if (clingToEdges)
        ClingToEdge(before);
}

void ShapeGroupBase::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (moved && scene()) {
        // The transform origin is the centre of the bounds, and stays in place as the group turns.
        const QPointF centre = mapToScene(transformOriginPoint());
        const QRectF sceneRect = scene()->sceneRect();
        // The reverse of SetPosition: a centre at (480, 270) in a 1920 x 1080 scene gives 0.25 and
        // 0.25. Scene rectangle and frame need the same size for the shape to stay where it was
        // dropped.
        const Proc::Geometry::Point<double> to{centre.x() / sceneRect.width(),
                                               centre.y() / sceneRect.height()};
        DovizIded::ShapeInfoBase& record = GetSettings();
        record.MoveTo(to);
        record.position.flag = false;
        // The document's events reach the group later, through the interface thread's queue, so the document
        // may hold changes of this shape the group does not show yet (the last keys typed into a text, say).
        // A move changes only the position of what the document holds, and those changes stay.
        DovizIded::ShapeInfo latest;
        try {
            latest = shapes.GetShape(record.id, -1);
        } catch (const Exception& error) {
            LOG(WARNING) << "The moved shape is committed as the group holds it: " << error.what();
        }
        // The stored record is used only if it was read and has the class of the group's own;
        // otherwise the group's record is committed whole.
        if (!latest.IsEmpty() && latest->GetClassId() == record.GetClassId()) {
            latest->MoveTo(to);
            latest->position.flag = false;
            // Roles 1 and 2 belong to the records of a stack exchange, which a move is not.
            latest->changeRole = 0;
            Commit(latest);
        } else {
            Apply();
        }
    }
    magnet->Reset();
    moved = false;
    QGraphicsItemGroup::mouseReleaseEvent(event);
}

void ShapeGroupBase::ClingToEdge(const QRectF& before)
{
    if (!scene())
        return;
    const double angle = rotation();
    // Clinging is meant for a group at a multiple of 90 degrees. The angle is cut to whole degrees
    // first, so 90.4 passes and 45 does not.
    if (std::fabs(angle) > AngleTolerance && static_cast<long>(angle) % 90 != 0)
        return;

    RectAdjustment margins;
    if (auto* provider = dynamic_cast<const ITransformProvider*>(this)) {
        if (const IShapeProvider* shapeProvider = provider->GetShapeProvider())
            margins = shapeProvider->GetRectAdjustment();
    }
    // Both rectangles get the same margins, so the same edges are compared before and after the
    // move.
    const QRectF now = EdgeCling::Grown(SceneBounds(), margins);
    const QRectF previous = EdgeCling::Grown(before, margins);
    const std::optional<QPointF> offset = EdgeCling::Offset(scene()->sceneRect(), previous, now);
    if (!offset)
        return;
    moveBy(offset->x(), offset->y());
    // The magnet is given the distance in view pixels, not in scene units.
    if (view)
        magnet->Magnetize(view->mapFromScene(now.center()) - view->mapFromScene(previous.center()));
}

// Menu, stacking and the Edit actions

void ShapeGroupBase::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // Without an action the menu is opened and the user picks one.
    HandleContextMenu(nullptr, event->screenPos());
}

void ShapeGroupBase::MoveToBack()
{
    // Takes the menu's path without opening it, so it has no effect for a disabled group or one
    // already at the bottom.
    HandleContextMenu(MenuAction(StackOrderAction::MoveToBack), QPoint(0, 0));
}

void ShapeGroupBase::keyPressEvent(QKeyEvent* event)
{
    // Ctrl must be the only modifier. The event goes on to the base class in any case.
    if (enabled && event->modifiers() == Qt::ControlModifier) {
        const int key = QtKeyCode(event);
        if (key == Qt::Key_BracketLeft)
            HandleContextMenu(MenuAction(StackOrderAction::MoveBackward), QPoint(0, 0));
        else if (key == Qt::Key_BracketRight)
            HandleContextMenu(MenuAction(StackOrderAction::MoveForward), QPoint(0, 0));
    }
    QGraphicsItemGroup::keyPressEvent(event);
}

// Runs the given action, or the one picked from the menu, on the record. Only the record's
// stackOrder changes here; the item's z value does not.
void ShapeGroupBase::HandleContextMenu(QAction* action, const QPoint& screenPos)
{
    if (!enabled)
        return;
    const std::vector<StackEntry> entries = StackCandidates(view ? view->scene() : scene());
    const StackEntry self{zValue(), GetSettings().id, this};
    auto own = entries.begin();
    // Found by pointer, so the entries next to it are the groups directly above and below.
    while (own != entries.end() && own->group != this)
        ++own;
    if (own == entries.end()) {
        LOG(ERROR) << NoCandidateError;
        return;
    }
    const bool hasNext = own + 1 != entries.end();
    const bool hasPrevious = own != entries.begin();
    // Set before the choice, because the check on chosen also stops a shortcut at either end of
    // the stack.
    MenuAction(StackOrderAction::MoveToFront)->setEnabled(hasNext);
    MenuAction(StackOrderAction::MoveForward)->setEnabled(hasNext);
    MenuAction(StackOrderAction::MoveToBack)->setEnabled(hasPrevious);
    MenuAction(StackOrderAction::MoveBackward)->setEnabled(hasPrevious);
    MenuAction(StackOrderAction::Split)
        ->setVisible(GetSettings().GetShapeType() == DovizIded::ShapeTypeGroup);

    QAction* chosen = action ? action : contextMenu.exec(screenPos);
    // Actions without data carry no stacking key and are left to their own connections.
    if (!chosen || !chosen->isEnabled() || !chosen->data().isValid())
        return;

    DovizIded::ShapeInfoBase& record = GetSettings();
    // Logs and returns the limit instead of going past it.
    const auto clampFront = [](double z) {
        if (z > DovizIded::InfoTypeBase::ZValueMax) {
            LOG(ERROR) << FrontLimitError;
            return DovizIded::InfoTypeBase::ZValueMax;
        }
        return z;
    };
    const auto clampBack = [](double z) {
        if (z < DovizIded::InfoTypeBase::ZValueMin) {
            LOG(ERROR) << BackLimitError;
            return DovizIded::InfoTypeBase::ZValueMin;
        }
        return z;
    };
    // Moves past a neighbour: unequal values are exchanged in one step; past an equal one the group
    // alone steps one beyond it.
    const auto movePast = [&](const StackEntry& neighbour, double step) {
        // Exchanging equal values would change nothing. With both at 5, moving forward gives this
        // group 6.
        if (neighbour.z == self.z) {
            record.stackOrder = step > 0 ? clampFront(self.z + step) : clampBack(self.z + step);
            Apply();
            return;
        }
        const double old = record.stackOrder;
        record.stackOrder = neighbour.z;
        DovizIded::ShapeInfoBase& other = neighbour.group->GetSettings();
        // The neighbour receives a whole number: a group at 3.6 moving past 7 takes 7 and leaves 3
        // behind.
        other.stackOrder = std::trunc(old);
        ChangeZValueWithShapeInfo(other);
    };

    switch (static_cast<StackOrderAction>(chosen->data().toInt())) {
        case StackOrderAction::MoveForward:
            if (hasNext)
                movePast(*(own + 1), 1.0);
            break;
        case StackOrderAction::MoveBackward:
            if (hasPrevious)
                movePast(*(own - 1), -1.0);
            break;
        case StackOrderAction::MoveToFront:
            // One above the highest entry, so no other group has to change.
            record.stackOrder = clampFront(entries.back().z + 1.0);
            Apply();
            break;
        case StackOrderAction::MoveToBack:
            record.stackOrder = clampBack(entries.front().z - 1.0);
            Apply();
            break;
        case StackOrderAction::Split:
            // Only announced by id; no record is changed or committed here.
            emit splitShapeGroup(record.id);
            break;
    }
}

void ShapeGroupBase::OnMenuActionTriggered(MenuActionType actionType)
{
    // Each group registers for this signal in its constructor, so the disabled ones have to stay
    // out.
    if (!enabled)
        return;
    switch (actionType) {
        case MenuActionType::Copy:
            emit shapeCopied();
            break;
        case MenuActionType::Cut:
            // The copy is announced first, while the shape is not yet closed.
            emit shapeCopied();
            Close();
            break;
        case MenuActionType::Remove:
            Close();
            break;
        default:
            break;
    }
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
