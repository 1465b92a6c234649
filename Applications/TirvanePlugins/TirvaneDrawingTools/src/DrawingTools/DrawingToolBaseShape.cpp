/*
 * Keeps the scene items of one tool's shapes in step with the document and turns the user's
 * actions on them into document changes. Events from the core create or update items; presses,
 * arrow keys and bus messages choose, move, join, split or align them and commit through m_drawer.
 * The document stays the authority: after a failed commit an item is set up again from its stored
 * record. items owns the scene items, current is the chosen one, and active, handMode and
 * rendering decide together whether items react. Positions in records are fractions of the frame,
 * not pixels.
 */
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseShape.h>

#include <TirvaneDrawingTools/IObjectsConnectorID.h>
#include <TirvaneDrawingTools/SceneItems/ShapeBoundingRegion.h>
#include <TirvaneDrawingTools/SceneItems/ShapeGroupItem.h>

#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>
#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/KeyCodes.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <QContextMenuEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

// Accepts null, unlike IdOf below, which needs an item that is a shape group.
IShapeGroup* GroupOf(ISceneItem* item)
{
    return item ? item->ToShapeGroup() : nullptr;
}

std::int32_t IdOf(ISceneItem* item)
{
    return item->ToShapeGroup()->GetSettings().id;
}

// Whether two records of a shape hold the same state; the role a change gave a record is no part of it.
bool SameState(const DovizIded::ShapeInfo& stored, const DovizIded::ShapeInfoBase& record)
{
    if (stored.IsEmpty() || stored->GetClassId() != record.GetClassId())
        return false;
    // Compared on a clone: taking over the other record's role makes the comparison blind to it
    // without touching the stored record.
    DovizIded::ShapeInfo copy = stored.Clone();
    copy->changeRole = record.changeRole;
    return *copy == record;
}

// The member items of a group and their records, the records in frame coordinates; false when a member
// does not draw a record.
bool ExtractShapeItems(ISceneItem* item, std::vector<IGraphicsItem*>& graphics,
                       std::vector<DovizIded::ShapeInfo>& records)
{
    IShapeGroup* group = item->ToShapeGroup();
    const DovizIded::ShapeInfoBase& own = group->GetSettings();
    const Conf::FrameInfo frame = group->GetFrameInfo();
    const double width = static_cast<std::uint32_t>(frame.width);
    const double height = static_cast<std::uint32_t>(frame.height);
    const QPointF centre(own.position.x * width, own.position.y * height);
    const bool isGroup = own.GetShapeType() == DovizIded::ShapeTypeGroup;
    const double angle = own.position.angle * M_PI / 180.0;
    for (ISceneItem* member : group->GetItems(SceneItemType::MainItem)) {
        graphics.push_back(member->ToGraphicsItem());
        const IShapeItem* shapeItem = member->ToShapeItem();
        // On false both lists hold only a part of the members, so the caller must drop them.
        if (!shapeItem)
            return false;
        DovizIded::ShapeInfo record = DovizIded::ShapeInfo(shapeItem->Settings());
        // A group's members are stored unturned, so the group's turn is worked into each record
        // here. This is done in pixels, because fractions of a frame that is not square would
        // distort the angle. With a 200 x 100 frame, a group centred at (0.5, 0.5) and turned by
        // 90 degrees, a member at (0.75, 0.5) lies 50 pixels right of the centre and ends 50
        // pixels below it, at (0.5, 1.0).
        if (isGroup) {
            const double dx = record->position.x * width - centre.x();
            const double dy = record->position.y * height - centre.y();
            record->position.x = (dx * std::cos(angle) - dy * std::sin(angle) + centre.x()) / width;
            record->position.y = (dy * std::cos(angle) + dx * std::sin(angle) + centre.y()) / height;
            record->position.angle += own.position.angle;
        }
        records.push_back(record);
    }
    return true;
}

}  // namespace

DrawingToolBaseShape::DrawingToolBaseShape(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer,
                                           DovizIded::IToolsId::Value toolId)
    : DrawingToolEmpty(view, drawer), toolId(toolId)
{
    // The cast to a reference throws std::bad_cast for a view that is not scalable, so such a tool
    // cannot be built.
    auto& scalable = dynamic_cast<IScalableView&>(view);
    connect(scalable.GetEmitter(), &ScalableViewEmitter::scaleChanged, this,
            &DrawingToolBaseShape::OnScaleChanged);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Shapes = TirvaneShapes::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(
        IObjectsConnectorID::DRAWING_TOOLS_SET_SHAPE_ALIGNMENT, this,
        "1OnSetShapeAlignment(DovizIded::AlignmentDirection, DovizIded::AlignmentValue)", false);
    ObjectsConnector::registerReceiver(Int::DRAG_MODE_ACTIVATED, this, "1OnDragModeActivated(bool)", false);
    ObjectsConnector::registerReceiver(Int::LOCALE_CHANGED, this, "1OnLocaleChanged()", false);
    ObjectsConnector::registerReceiver(Int::RENDERING_STARTED, this, "1OnRenderingStarted(bool)", false);
    ObjectsConnector::registerReceiver(Shapes::SHAPE_CHANGE_CURRENT_ITEM, this,
                                       "1OnCurrentItemChanged(int,int)", false);
    ObjectsConnector::registerReceiver(Shapes::SHAPE_ITEM_STATE_CHANGED, this,
                                       "1OnItemStateChanged(DovizIded::ShapeInfo)", false);
    ObjectsConnector::registerReceiver(Shapes::SHAPE_ITEM_STATE_PREVIEW, this,
                                       "1OnItemPreview(DovizIded::ShapeInfo)", false);
    ObjectsConnector::registerReceiver(Shapes::SHAPE_ITEM_STATE_PREVIEW_START, this,
                                       "1OnItemPreviewStarted()", false);
    ObjectsConnector::registerReceiver(TirvaneUtilText::IObjectsConnectorID::TEXT_SPLIT_SHAPE_GROUP, this,
                                       "1OnSplitShapeGroup(int)", true);
    ObjectsConnector::registerEmitter(Int::EMULATE_USERCLICK_TOOL, this, "2emulateUserClick(int, int)",
                                      false);
    ObjectsConnector::registerEmitter(Shapes::SHAPE_CHANGE_CURRENT_ITEM, this, "2changeCurrentItem(int,int)",
                                      false);
    ObjectsConnector::registerEmitter(Shapes::SHAPE_ITEM_SELECTED, this, "2itemSelected(int)", false);
    ObjectsConnector::registerEmitter(Int::THROW, this,
                                      "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
}

DrawingToolBaseShape::~DrawingToolBaseShape()
{
    for (ISceneItem* item : items) {
        QGraphicsItem* graphics = item->ToGraphicsItem()->GetGraphics();
        // An item is taken from its scene before it is deleted; one that is in no scene is just
        // deleted.
        if (graphics->scene())
            graphics->scene()->removeItem(graphics);
        delete item;
    }
}

ISceneItem* DrawingToolBaseShape::FindItem(std::int32_t id) const
{
    for (ISceneItem* item : items) {
        if (IdOf(item) == id)
            return item;
    }
    return nullptr;
}

ISceneItem* DrawingToolBaseShape::GetItem(unsigned index) const
{
    // The index is a shape's id, not a place in items.
    return FindItem(static_cast<std::int32_t>(index));
}

ISceneItem* DrawingToolBaseShape::GetItemAtPos(const QPoint& viewPoint) const
{
    QGraphicsScene* scene = m_view.scene();
    if (!scene)
        return nullptr;
    // The scene lists what lies under the point from the top down. Graphics items that are not
    // scene items are passed over, and a hit on a group's member yields the whole group.
    for (QGraphicsItem* graphics : scene->items(m_view.mapToScene(viewPoint), Qt::IntersectsItemShape,
                                                Qt::DescendingOrder, m_view.transform())) {
        if (auto* item = dynamic_cast<ISceneItem*>(graphics))
            return item->GetGroupItem();
    }
    return nullptr;
}

void DrawingToolBaseShape::Deselect()
{
    if (current)
        current->ToShapeGroup()->SetEnabled(false);
    current = nullptr;
    // The id -1 tells the receivers that no shape is chosen.
    emit itemSelected(-1);
}

// Must be called while the error is known, as it only passes it on. With an item it also reads the
// shape's stored record and shows it again, which takes back an edit that did not reach the
// document. With null it only reports. A failure while reading back is logged and not reported a
// second time.
void DrawingToolBaseShape::ReportFailure(const boost::exception_ptr& error, const std::string& text,
                                         ISceneItem* item)
{
    LOG(ERROR) << text;
    emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    IShapeGroup* group = GroupOf(item);
    if (!group)
        return;
    try {
        const DovizIded::ShapeInfo record = m_drawer->GetShape(group->GetSettings().id, -1);
        if (record.IsEmpty())
            return;
        group->Setup(*record);
        group->ResetPosition(m_drawer->GetFrameInfo(-1));
    } catch (const std::exception& readError) {
        LOG(ERROR) << "The shape could not be read back from the document: " << readError.what();
    }
}

// Activation, hand mode and rendering

void DrawingToolBaseShape::setActive(bool on)
{
    active = on;
    // A tool can be made active during hand mode or rendering; its items then stay inactive until
    // Suspend sees both flags cleared.
    const bool suspended = handMode || rendering;
    for (ISceneItem* item : items)
        item->ToShapeGroup()->SetActive(on && !suspended);
    if (on) {
        UpdateCursorImpl(QCursor(Qt::ArrowCursor));
        EnableCurrentItem();
    } else {
        SetMouseTracking(false);
    }
}

void DrawingToolBaseShape::EnableCurrentItem()
{
    if (!active)
        return;
    if (!current) {
        // New items are appended, so the search from the end picks the saved shape that was added
        // last.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if ((*it)->ToShapeGroup()->GetSettings().saved) {
                current = *it;
                break;
            }
        }
        if (!current)
            return;
    }
    // While the tool is suspended the choice is still announced, but the item gets no editing
    // state.
    current->ToShapeGroup()->SetEnabled(!DragModeActivated() && !handMode && !rendering);
    emit itemSelected(IdOf(current));
}

void DrawingToolBaseShape::OnDragModeActivated(bool isActivated)
{
    Suspend(handMode, isActivated);
}

void DrawingToolBaseShape::OnRenderingStarted(bool started)
{
    Suspend(rendering, started);
}

// flag is handMode or rendering itself, passed by reference so that both overlap correctly. If
// hand mode starts, rendering starts and hand mode ends, the items stay inactive until rendering
// ends too. The current item is saved only at the first step and restored only at the last.
void DrawingToolBaseShape::Suspend(bool& flag, bool on)
{
    const bool wasSuspended = handMode || rendering;
    flag = on;
    const bool suspended = handMode || rendering;
    // Asked before the loop below, which makes every item inactive.
    if (suspended && !wasSuspended && current && current->ToShapeGroup()->IsActive())
        savedCurrent = current;
    for (ISceneItem* item : items)
        item->ToShapeGroup()->SetActive(suspended ? false : active);
    if (!suspended && savedCurrent) {
        current = savedCurrent;
        savedCurrent = nullptr;
        EnableCurrentItem();
    }
}

// Mouse and keys

bool DrawingToolBaseShape::HandleMousePressEvent(QMouseEvent* event)
{
    if (!active)
        return false;
    // Remembers which state of the document the user saw when pressing; ShapeItemUpdate uses it to
    // tell old news from new. It is taken for presses on empty space too.
    pressStep = m_drawer->GetCurrentPosition();
    ISceneItem* item = GetItemAtPos(event->pos());
    IShapeGroup* group = GroupOf(item);
    if (!group) {
        if (!(pressOptions & KeepSelectionOnEmptyPress))
            Deselect();
        return false;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Joining needs a second, different shape; otherwise the press is used up without effect.
        if (current && current != item)
            Join({current, item});
        return true;
    }
    const DovizIded::ShapeInfoBase& record = group->GetSettings();
    if (record.GetCurrentToolID() == toolId) {
        if (item == current)
            return false;
        if (current) {
            // The shape being left is committed before the choice moves on, so an edit shown only
            // in its item is not lost.
            current->ToShapeGroup()->SetEnabled(false);
            ApplyIfChanged(current);
        }
        current = item;
        group->SetEnabled(true);
        emit itemSelected(record.id);
        return false;
    }
    if (pressOptions & IgnoreForeignItemPress)
        return false;
    // Copied first, because record refers into the item, and receivers of the signals sent below
    // may change it.
    const int otherTool = record.GetCurrentToolID();
    const int otherId = record.id;
    Deselect();
    emit changeCurrentItem(otherTool, otherId);
    return false;
}

bool DrawingToolBaseShape::HandleContextMenuEvent(QContextMenuEvent* event)
{
    if (!active)
        return false;
    IShapeGroup* group = GroupOf(GetItemAtPos(event->pos()));
    if (!group || group->GetSettings().GetCurrentToolID() != toolId)
        return false;
    // The menu is claimed only for an item of this tool that is enabled, that is, being edited.
    return group->IsEnabled();
}

bool DrawingToolBaseShape::HandleKeyPressEvent(QKeyEvent* event)
{
    if (!active || !current || !IsArrowMoveEvent(event))
        return false;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            return false;
    }
    // Each key press, auto-repeat included, moves only the item on screen and adds to the sum; the
    // document hears of it once, when the key is released.
    moveX += dx;
    moveY += dy;
    current->ToShapeGroup()->Move(dx, dy);
    return true;
}

bool DrawingToolBaseShape::HandleKeyReleaseEvent(QKeyEvent* event)
{
    // Holding a key also produces releases marked as auto-repeat; skipping them makes one commit
    // of the whole move.
    if (!active || !current || !IsArrowMoveEvent(event) || event->isAutoRepeat() ||
        (moveX == 0 && moveY == 0))
        return false;
    const DovizIded::DocumentFrameInfo frame = m_drawer->GetFrameInfo(-1);
    DovizIded::ShapeInfoBase& record = current->ToShapeGroup()->GetSettings();
    // The sum is in pixels, the record in fractions: five steps to the right on a frame 1000
    // pixels wide shift it by 0.005.
    record.Shift({moveX / static_cast<double>(static_cast<std::uint32_t>(frame.width)),
                  moveY / static_cast<double>(static_cast<std::uint32_t>(frame.height))});
    record.position.flag = false;
    // Cleared before the commit, so a failed move is not added to the next one.
    moveX = 0;
    moveY = 0;
    try {
        DovizIded::ShapeInfoBase::Ptr stored;
        m_drawer->ApplyShape(DovizIded::ShapeInfo(record), stored);
    } catch (const std::exception& error) {
        ReportFailure(boost::current_exception(),
                      std::string("The moved shape could not be committed: ") + error.what(), current);
    }
    return true;
}

void DrawingToolBaseShape::HandleResetWorkspaceController()
{
    items.clear();
    current = nullptr;
    savedCurrent = nullptr;
    // A step number of the old document means nothing in the next one; -1 switches the comparison
    // in ShapeItemUpdate off.
    pressStep = -1;
}

// The core's shape events

void DrawingToolBaseShape::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    if (event.shapeInfo.IsEmpty())
        return;
    const DovizIded::ShapeInfoBase& record = *event.shapeInfo;
    if (record.GetCurrentToolID() != toolId)
        return;
    // An unknown shape is added only when its record is saved, so news of a removed shape creates
    // no item. An undo never counts as secondary, whatever role the record carries.
    if (FindItem(record.id)) {
        const bool secondary =
            event.changeKind != DovizIded::IDrawerEventHandler::ShapeUndo && record.changeRole == 2;
        ShapeItemUpdate(record, secondary, event.changeKind == DovizIded::IDrawerEventHandler::ShapeChanged);
    } else if (record.saved) {
        ShapeItemAdd(record);
    }
}

// The document's events reach the tool some time after the changes they report, and the user may have gone
// on meanwhile. An event that a later change of its shape has overtaken would show the shape as it was (a
// dragged text back at its old place, where a click meant for what lies there now reaches it): the item
// shows what the document holds instead, and the later change's own event, still on its way, does the
// rest. The news of a change the document held already when the user last pressed never takes the choice
// away from what that press chose.
void DrawingToolBaseShape::ShapeItemUpdate(const DovizIded::ShapeInfoBase& record, bool secondary,
                                           bool changed)
{
    ISceneItem* item = FindItem(record.id);
    IShapeGroup* group = item->ToShapeGroup();
    const DovizIded::ShapeInfo latest = DocumentRecord(record.id, -1);
    if (!latest.IsEmpty() && latest->GetClassId() == record.GetClassId() && !SameState(latest, record)) {
        group->Setup(*latest);
        // The role belongs to the one change that was reported, so the item's own record is kept
        // without it.
        group->GetSettings().changeRole = 0;
        return;
    }
    group->Setup(record);
    group->GetSettings().changeRole = 0;
    if (record.saved) {
        // A secondary change updates what the item shows but leaves the user's choice where it is.
        if (secondary)
            return;
        if (!active) {
            group->SetActive(false);
            return;
        }
        // If the document already held this very state at the last press, the press came after the
        // change and its choice stands. An undo or redo is not held back this way, since changed
        // is false for it.
        if (changed && item != current && pressStep >= 0 &&
            SameState(DocumentRecord(record.id, pressStep), record))
            return;
        if (!DragModeActivated() && !handMode && !rendering) {
            if (current && IdOf(current) != record.id)
                current->ToShapeGroup()->SetEnabled(false);
            group->SetEnabled(true);
        }
        // The choice moves even while the tool is suspended; only enabling the item is left out
        // then.
        current = item;
        emit itemSelected(record.id);
        return;
    }
    // A record that is no longer saved means the shape left the document. Its item stays in items,
    // so that a later saved record with the same id, as after an undo, finds it again.
    group->SetEnabled(false);
    if (current)
        current->ToShapeGroup()->SetEnabled(false);
    current = nullptr;
    emit itemSelected(-1);
}

void DrawingToolBaseShape::ShapeItemAdd(const DovizIded::ShapeInfoBase& record)
{
    if (current) {
        if (active)
            current->ToShapeGroup()->SetEnabled(false);
        else
            current->ToShapeGroup()->SetActive(false);
    }
    ISceneItem* item = CreateItem(DovizIded::ShapeInfo(record));
    IShapeGroup* group = GroupOf(item);
    if (!group)
        return;
    m_view.setFocus(Qt::MouseFocusReason);
    QGraphicsItem* graphics = item->ToGraphicsItem()->GetGraphics();
    // CreateItem may hand back an item that is already listed; a second entry would make the
    // destructor delete it twice.
    if (std::find(items.begin(), items.end(), item) == items.end()) {
        if (m_view.scene())
            m_view.scene()->addItem(graphics);
        items.push_back(item);
    }
    // The inverse of the view's zoom: at a zoom of 2 the items get 0.5.
    group->SetViewScale(1.0 / m_view.transform().m11());
    if (active && record.saved) {
        current = item;
        if (DragModeActivated() || handMode || rendering) {
            group->SetActive(false);
        } else {
            group->SetEnabled(true);
            group->SetActive(true);
        }
        if (centerOnNewItem) {
            // The bounds are in the item's own coordinates, so its position is added to get the
            // centre in the scene.
            const QRectF bounds = graphics->boundingRect();
            m_view.centerOn(graphics->pos() + bounds.topLeft() +
                            QPointF(bounds.width() / 2.0, bounds.height() / 2.0));
        }
        emit itemSelected(record.id);
    } else {
        group->SetActive(false);
    }
}

ISceneItem* DrawingToolBaseShape::CreateItem(const DovizIded::ShapeInfo& record)
{
    // Only groups are made here. For any other record the result is null, and ShapeItemAdd then
    // adds nothing.
    if (record->GetShapeType() != DovizIded::ShapeTypeGroup)
        return nullptr;
    return ShapeGroupItem::Create(m_view, *m_drawer, record);
}

void DrawingToolBaseShape::HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event)
{
    if (items.empty() || !event.frame || !event.frame->GetFrameInfo())
        return;
    const DovizIded::DocumentFrameInfo document = m_drawer->GetFrameInfo(-1);
    const Conf::FrameInfo& full = document;
    // A scaled preview is the whole picture, shown over it at its size: nothing is cropped.
    const Conf::FrameInfo temporary = event.scaled ? full : *event.frame->GetFrameInfo();
    DovizIded::ROI roi;
    // A smaller preview is taken as the middle of the picture: for 1000 x 800 and a preview of 600
    // x 400 the region starts at (200, 200). The sizes are made signed first, because a larger
    // preview gives a negative start where unsigned numbers would wrap around.
    roi.x = (static_cast<std::int32_t>(full.width) - static_cast<std::int32_t>(temporary.width)) / 2;
    roi.y = (static_cast<std::int32_t>(full.height) - static_cast<std::int32_t>(temporary.height)) / 2;
    roi.width = static_cast<std::int32_t>(temporary.width);
    roi.height = static_cast<std::int32_t>(temporary.height);
    for (ISceneItem* item : items) {
        IShapeGroup* group = item->ToShapeGroup();
        try {
            // Read from the document for each preview and not from the item, whose record may
            // already be cropped by the preview before; cropping that again would shift the shape.
            const DovizIded::ShapeInfo record = m_drawer->GetShape(group->GetSettings().id, -1);
            if (record.IsEmpty())
                continue;
            group->Setup(full == temporary ? *record : *record.Crop(full, roi));
            group->ResetPosition(temporary);
        } catch (const std::exception& error) {
            // Without an item nothing is read back, and the loop goes on, so one failing shape
            // does not keep the others from being shown.
            ReportFailure(boost::current_exception(),
                          std::string("The shape could not be shown on the preview: ") + error.what(),
                          nullptr);
        }
    }
}

// Bus messages

void DrawingToolBaseShape::OnCurrentItemChanged(int toolID, int index)
{
    // The message reaches each tool that listens; only the one it names answers.
    if (toolID != toolId)
        return;
    ISceneItem* item = FindItem(index);
    if (!item) {
        const std::string text = "DrawingTool with toolID (" + std::to_string(static_cast<int>(toolId)) +
                                 ") must contain item with index " + std::to_string(index);
        try {
            // Thrown and caught on the spot, because boost::current_exception yields something
            // only while an exception is being handled.
            BOOST_THROW_EXCEPTION(AddStack(std::logic_error(text)));
        } catch (const std::logic_error&) {
            ReportFailure(boost::current_exception(), text, nullptr);
        }
        return;
    }
    // Set before the emulated click: if that activates the tool, EnableCurrentItem keeps this item
    // instead of falling back to the last saved one.
    current = item;
    emit emulateUserClick(toolId, 0);
}

// Turns a failed read into an empty record, which callers must check for; SameState treats it as
// different from everything.
DovizIded::ShapeInfo DrawingToolBaseShape::DocumentRecord(std::int32_t id, int step) const
{
    try {
        return m_drawer->GetShape(id, step);
    } catch (const std::exception& error) {
        // An earlier step may be gone from the history (a new change after an undo drops the steps undone).
        if (step < 0)
            LOG(WARNING) << "The shape " << id << " could not be read from the document: " << error.what();
        return DovizIded::ShapeInfo();
    }
}

ISceneItem* DrawingToolBaseShape::ItemOfRecord(const DovizIded::ShapeInfoBase& record) const
{
    for (ISceneItem* item : items) {
        const DovizIded::ShapeInfoBase& own = item->ToShapeGroup()->GetSettings();
        // The id alone is not enough: an edited record must also be of the same shape type as the
        // item's.
        if (own.id == record.id && own.GetShapeType() == record.GetShapeType())
            return item;
    }
    return nullptr;
}

void DrawingToolBaseShape::ApplyIfChanged(ISceneItem* item)
{
    IShapeGroup* group = item->ToShapeGroup();
    try {
        const DovizIded::ShapeInfo stored = m_drawer->GetShape(group->GetSettings().id, -1);
        // An unchanged shape is not applied, which spares the document a change without content.
        // If the stored record cannot be read, the item is applied anyway, so that an edit is not
        // dropped.
        if (!stored.IsEmpty() && *stored == group->GetSettings())
            return;
    } catch (const std::exception& error) {
        LOG(WARNING) << "The shape's record could not be read from the document: " << error.what();
    }
    group->Apply();
}

// An edited record goes to the item that shows its shape, whichever is current: the record of one text
// set up on another item would make two items of one shape and lose the other's.
void DrawingToolBaseShape::OnItemStateChanged(DovizIded::ShapeInfo settings)
{
    if (!active || settings.IsEmpty())
        return;
    ISceneItem* item = ItemOfRecord(*settings);
    if (!item)
        return;
    // Apply commits what the item holds, so the new record has to be set up first.
    item->ToShapeGroup()->Setup(*settings);
    item->ToShapeGroup()->Apply();
}

void DrawingToolBaseShape::OnItemPreview(DovizIded::ShapeInfo settings)
{
    if (!active || settings.IsEmpty())
        return;
    // A preview changes only the item; nothing goes to the document until the changed state
    // arrives.
    if (ISceneItem* item = ItemOfRecord(*settings))
        item->ToShapeGroup()->Setup(*settings);
}

void DrawingToolBaseShape::OnItemPreviewStarted()
{
    if (!active || !current)
        return;
    // Commits the current item as it stands, so the document holds the state from before the first
    // preview.
    current->ToShapeGroup()->Apply();
}

void DrawingToolBaseShape::OnResetSelection()
{
    Deselect();
}

void DrawingToolBaseShape::OnLocaleChanged()
{
    for (ISceneItem* item : items)
        item->ToShapeGroup()->UpdateLocale();
}

void DrawingToolBaseShape::OnScaleChanged(double)
{
    // Taken from the view's transform and not from the signal's argument, the same way as in
    // ShapeItemAdd.
    const double scale = 1.0 / m_view.transform().m11();
    for (ISceneItem* item : items)
        item->ToShapeGroup()->SetViewScale(scale);
}

// Joining, splitting and aligning

void DrawingToolBaseShape::Join(const std::vector<ISceneItem*>& joined) const
{
    if (joined.size() != 2)
        return;
    std::vector<ISceneItem*> ordered = joined;
    const DovizIded::ShapeInfoBase& currentRecord = ordered[0]->ToShapeGroup()->GetSettings();
    const DovizIded::ShapeInfoBase& pressedRecord = ordered[1]->ToShapeGroup()->GetSettings();
    const DovizIded::ShapeType currentType = currentRecord.GetShapeType();
    const DovizIded::ShapeType pressedType = pressedRecord.GetShapeType();
    // Settles which shape lies below: the first is the lower one. Of two different types a text
    // goes on top, so a current text and a pressed group are swapped, while a current group and a
    // pressed text stay. Of two equal types the lower stackOrder comes first: with 3 for the
    // current and 1 for the pressed shape they are swapped.
    if ((currentType != pressedType && pressedType != DovizIded::ShapeTypeText) ||
        (currentType == pressedType && pressedRecord.stackOrder < currentRecord.stackOrder))
        std::swap(ordered[0], ordered[1]);

    DovizIded::GroupInfo group(m_drawer->GetCurrentToolID());
    std::vector<DovizIded::ShapeInfo> records;
    std::vector<IGraphicsItem*> graphics;
    auto& children = group.RenderingSettings().children;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        DovizIded::ShapeInfo member(ordered[i]->ToShapeGroup()->GetSettings().Clone());
        // Marked as no longer saved, the two shapes leave the document in the same call that adds
        // the group. The mark is set on clones, so the items keep their records if the call fails.
        member->saved = false;
        member->stackOrder = static_cast<double>(i);
        records.push_back(member);
        // Adds the members themselves, not the group around them, so joining a group of three with
        // a single shape gives a flat group of four.
        if (!ExtractShapeItems(ordered[i], graphics, children))
            return;
    }
    // Members of different groups can carry the same id, so they are numbered anew from 0 in their
    // stacking order.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->id = static_cast<std::int32_t>(i);

    QRectF united;
    for (IGraphicsItem* item : graphics)
        united = united.united(GetShapeBoundingRegion(item));
    const QRectF sceneRect = m_view.sceneRect();
    // A group's position is the centre of all its members, as a fraction of the scene: a union
    // starting at x = 100 and 200 wide in a scene of 1000 gives 0.2.
    group.position.x = (united.x() + united.width() / 2.0) / sceneRect.width();
    group.position.y = (united.y() + united.height() / 2.0) / sceneRect.height();
    records.push_back(DovizIded::ShapeInfo(group));
    try {
        m_drawer->ApplyShapes(records);
    } catch (const std::exception& error) {
        auto* self = const_cast<DrawingToolBaseShape*>(this);
        self->ReportFailure(boost::current_exception(),
                            std::string("The shapes could not be joined: ") + error.what(), nullptr);
    }
}

void DrawingToolBaseShape::OnSplitShapeGroup(int index)
{
    if (!active)
        return;
    ISceneItem* item = FindItem(index);
    if (!item)
        return;
    DovizIded::ShapeInfo own(item->ToShapeGroup()->GetSettings().Clone());
    // The group is removed and its members are added in one call, so the document never holds both
    // or neither.
    own->saved = false;
    std::vector<DovizIded::ShapeInfo> records{own};
    std::vector<IGraphicsItem*> graphics;
    std::vector<DovizIded::ShapeInfo> members;
    if (!ExtractShapeItems(item, graphics, members))
        return;
    for (DovizIded::ShapeInfo& member : members) {
        // The ids inside a group count only there and could match other shapes of the document;
        // NEW_ID asks for fresh ones.
        member->id = DovizIded::ShapeInfoBase::NEW_ID;
        records.push_back(member);
    }
    try {
        m_drawer->ApplyShapes(records);
    } catch (const std::exception& error) {
        ReportFailure(boost::current_exception(),
                      std::string("The group could not be split: ") + error.what(), item);
    }
}

void DrawingToolBaseShape::OnSetShapeAlignment(DovizIded::AlignmentDirection direction,
                                               DovizIded::AlignmentValue value)
{
    if (!active || !current)
        return;
    IShapeGroup* group = current->ToShapeGroup();
    // The change is made on a clone. The item itself moves when the document's event for the
    // commit comes back.
    DovizIded::ShapeInfo record(group->GetSettings().Clone());
    const Conf::FrameInfo frame = group->GetFrameInfo();
    const double width = static_cast<std::uint32_t>(frame.width);
    const double height = static_cast<std::uint32_t>(frame.height);
    const QRectF bounds = GetShapeBoundingRegion(current->ToGraphicsItem());
    const Proc::Geometry::Point<double> before = record->position.GetPoint();
    Proc::Geometry::Point<double> after = before;
    // half is half the shape's size as a fraction of the frame, and the coordinate is the shape's
    // centre. For a shape 200 pixels wide on a frame of 1000, half is 0.1: near puts the centre at
    // 0.1, so the edge touches the border, centre at 0.5 and far at 0.9.
    const auto place = [value](double half, double& coordinate) {
        switch (value) {
            case DovizIded::AlignmentNear:
                coordinate = half;
                break;
            case DovizIded::AlignmentCentre:
                coordinate = 0.5;
                break;
            case DovizIded::AlignmentFar:
                coordinate = 1.0 - half;
                break;
        }
    };
    if (direction == DovizIded::AlignmentHorizontal)
        place(bounds.width() * 0.5 / width, after.x);
    else if (direction == DovizIded::AlignmentVertical)
        place(bounds.height() * 0.5 / height, after.y);
    // Shift takes a distance and not a target, hence the difference; the axis that was not aligned
    // contributes 0.
    const Proc::Geometry::Point<double> offset = after - before;
    record->Shift(offset);
    try {
        DovizIded::ShapeInfoBase::Ptr stored;
        // A shape that already lies where it should has nothing to move and goes through
        // ReapplyShape instead.
        if (DovizIded::IsEqual(offset, {0.0, 0.0}))
            m_drawer->ReapplyShape(record, stored);
        else
            m_drawer->ApplyShape(record, stored);
    } catch (const std::exception& error) {
        ReportFailure(boost::current_exception(),
                      std::string("The aligned shape could not be committed: ") + error.what(), current);
    }
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
