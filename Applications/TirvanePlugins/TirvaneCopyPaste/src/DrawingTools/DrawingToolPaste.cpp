/*
 * Keeps a pasted image on the scene until it is applied into the picture or dropped. Shape records
 * become PixmapGroupItem objects through CreateItem, including records the document already holds
 * at construction. Keys, bus requests and the item's close button all end in PasteCurrentItem or
 * DropCurrentItem, which find their target through PendingItem. A successful apply may then be
 * announced with the step to which an undo should return.
 */
#include <TirvaneCopyPaste/DrawingTools/DrawingToolPaste.h>
#include <TirvaneCopyPaste/IObjectsConnectorID.h>
#include <TirvaneCopyPaste/SceneItems/PixmapGroupItem.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/ShapeRun.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QKeyEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

namespace {

// Gives null both for a null item and for an item of another type, so callers need only one check.
PixmapGroupItem* PastedItem(ISceneItem* item)
{
    return item ? dynamic_cast<PixmapGroupItem*>(item) : nullptr;
}

// The pending pasted image: the current item, or, while the items are suspended (the document renders,
// hand mode) and none is current, the last one shown.
ISceneItem* PendingItem(const DrawingToolPaste& tool)
{
    if (ISceneItem* current = tool.GetCurrentItem())
        return current;
    const std::vector<ISceneItem*>& items = tool.GetItems();
    // Searching from the back finds the newest item first; items whose record is not saved are
    // passed over, as the document does not hold them.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        PixmapGroupItem* pasted = PastedItem(*item);
        if (pasted && pasted->GetRecord().saved)
            return pasted;
    }
    return nullptr;
}

}  // namespace

SP<IDrawingTool> DrawingToolPaste::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolPaste(view, drawer));
}

DrawingToolPaste::DrawingToolPaste(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseShape(view, drawer, DovizIded::IToolsId::CopyPaste)
{
    // These settings and the bus registrations come before the replay below, so restored images
    // are handled by a tool that is already set up.
    pressOptions = KeepSelectionOnEmptyPress | IgnoreForeignItemPress;
    centerOnNewItem = true;
    using Util::ObjectsConnector;
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::EDIT_MENU_ACTION_TRIGGERED, this,
                                       SLOT(OnEditMenuActionTriggered(MenuActionType)));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::PASTE_IMAGE_CANCELED, this,
                                       SLOT(OnCancelPaste()));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::PASTE_IMAGE_APPLIED, this, SLOT(OnApplyPaste()));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::PASTE_IMAGE_BAKED, this,
                                      SIGNAL(pastedImageApplied(int)));
    // A document that already holds a pasted image (a restored session) shows it at once.
    if (m_drawer && m_drawer->GetShapeCount(DovizIded::ShapeTypePixmap) > 0) {
        for (const DovizIded::ShapeInfo& shape : m_drawer->GetShapes(DovizIded::ShapeTypePixmap)) {
            // Each stored shape is replayed as if the document had just reported it, so restored
            // images take the same path as new ones. The clone gives the event a record of its
            // own.
            DrawerEventShapeItem event;
            event.line = -1;
            event.shapeInfo = DovizIded::ShapeInfo(shape->Clone());
            event.changeKind = DovizIded::IDrawerEventHandler::ShapeReplay;
            HandleChangeShapeItemInternal(event);
        }
    }
}

DrawingToolPaste::~DrawingToolPaste() = default;

void DrawingToolPaste::setActive(bool on)
{
    DrawingToolBaseShape::setActive(on);
}

ISceneItem* DrawingToolPaste::CreateItem(const DovizIded::ShapeInfo& record)
{
    if (record.IsEmpty() || record->GetShapeType() != DovizIded::ShapeTypePixmap)
        return nullptr;
    // The close button's signal leads to OnCancelPaste within the same call, as the connection is
    // direct.
    auto* item = new PixmapGroupItem(m_view, m_drawer, record->ToPixmapInfo(), nullptr);
    connect(item, &PixmapGroupItem::itemClosed, this, &DrawingToolPaste::OnCancelPaste, Qt::DirectConnection);
    return item;
}

bool DrawingToolPaste::HandleKeyPressEvent(QKeyEvent* event)
{
    // The keys need an active tool and a current item; the fallback in PendingItem, which reaches
    // suspended items, does not make them work. Otherwise the base class gets the key.
    if (IsActive() && GetCurrentItem()) {
        switch (event->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
                DropCurrentItem();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                PasteCurrentItem();
                return true;
            default:
                break;
        }
    }
    return DrawingToolBaseShape::HandleKeyPressEvent(event);
}

void DrawingToolPaste::OnApplyPaste() const
{
    PasteCurrentItem();
}

void DrawingToolPaste::OnCancelPaste() const
{
    DropCurrentItem();
}

void DrawingToolPaste::OnEditMenuActionTriggered(MenuActionType actionType)
{
    // Only removal is handled here; Copy and Cut leave the pending image untouched in this slot.
    if (actionType == MenuActionType::Remove)
        DropCurrentItem();
}

void DrawingToolPaste::DropCurrentItem() const
{
    ISceneItem* item = PendingItem(*this);
    if (!item)
        return;
    QObject* object = dynamic_cast<QObject*>(item);
    // Closing can emit itemClosed, which is connected to OnCancelPaste and would enter this method
    // again for the same item. Signals are therefore blocked during Close, and the earlier
    // blocking state is put back afterwards.
    const bool blocked = object ? object->blockSignals(true) : false;
    LoggedCall("The pasted image could not be dropped", [&] {
        if (IClosable* closable = dynamic_cast<IClosable*>(item))
            closable->Close();
    });
    if (object)
        object->blockSignals(blocked);
}

void DrawingToolPaste::PasteCurrentItem() const
{
    // A pending item that is not a pasted image gives null here, and nothing is applied.
    PixmapGroupItem* item = PastedItem(PendingItem(*this));
    if (!item)
        return;
    try {
        const int before = m_drawer->GetCurrentPosition();
        // The start must be read before Paste, because applying takes the record out of the
        // document and its run of steps could no longer be looked up by id.
        const int start = ShapeRun::StartOf(*m_drawer, item->GetRecord().id);
        item->Paste();
        // The start is announced only if the image's run began earlier and the apply added exactly
        // one step. With start 4 and before 7, a position of 8 afterwards emits 4, so one undo can
        // skip the image's edits; if the position is still 7, nothing is emitted.
        if (start < before && m_drawer->GetCurrentPosition() == before + 1)
            emit const_cast<DrawingToolPaste*>(this)->pastedImageApplied(start);
    } catch (...) {
        // Nothing may escape from here, since the method also runs as a slot and Qt does not
        // support exceptions thrown through signal delivery. The error is logged and passed on
        // through throwEvent instead.
        LOG(ERROR) << "The pasted image could not be applied: "
                   << boost::current_exception_diagnostic_information();
        emit const_cast<DrawingToolPaste*>(this)->throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
    }
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
