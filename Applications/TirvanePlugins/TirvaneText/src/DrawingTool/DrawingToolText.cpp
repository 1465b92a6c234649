#include <TirvaneText/DrawingTool/DrawingToolText.h>
#include <TirvaneText/IObjectsConnectorID.h>
#include <TirvaneText/SceneItems/BalloonGroupItem.h>
#include <TirvaneText/SceneItems/TextGroupItem.h>
#include <TirvaneText/SceneItems/TextItem.h>

#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>

#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

using GroupCreator = ISceneItem* (*)(QGraphicsView&, DovizIded::IDovizIdedDrawer&,
                                     const DovizIded::ShapeInfo&);

const std::map<DovizIded::ShapeType, GroupCreator> g_creators = {
    {DovizIded::ShapeTypeBalloon, &BalloonGroupItem::Create},
    {DovizIded::ShapeTypeText, &TextGroupItem::Create},
};

bool NearZeroSize(double value)
{
    return std::abs(value) <= 1e-5;
}

}  // namespace

SP<IDrawingTool> DrawingToolText::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolText(view, drawer));
}

DrawingToolText::DrawingToolText(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseShape(view, drawer, DovizIded::IToolsId::Text)
{
    centerOnNewItem = true;
    using Util::ObjectsConnector;
    ObjectsConnector::registerReceiver(IObjectsConnectorID::RESET_ITEM_SELECTION, this, "1OnResetSelection()",
                                       false);
    ObjectsConnector::registerReceiver(IObjectsConnectorID::TEXT_ITEM_ADD, this,
                                       "1OnAddTextItem(const DovizIded::ShapeInfo&)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::TEXT_ITEM_TYPED, this, "2newTextTyped(int)",
                                      false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::TEXT_ITEM_LEFT_EMPTY, this,
                                      "2newTextLeftEmpty(int)", false);
}

DrawingToolText::~DrawingToolText() = default;

bool DrawingToolText::SizeIfUnsized(DovizIded::ShapeInfo& record)
{
    if (record.IsEmpty() || record->GetShapeType() != DovizIded::ShapeTypeText || !record->saved)
        return false;
    auto& values = record->ToTextInfo().RenderingSettings();
    if (!NearZeroSize(values.width) && !NearZeroSize(values.height))
        return false;
    TextItem::UpdateRendering(values);
    return true;
}

void DrawingToolText::StackOnTop(DovizIded::ShapeInfoBase& record) const
{
    double top = DovizIded::InfoTypeBase::ZValueMin;
    for (const DovizIded::ShapeInfo& shape : m_drawer->GetShapes(DovizIded::ShapeTypeMask::ALL))
        top = std::max(top, shape->stackOrder);
    record.stackOrder = std::min(top + 1.0, DovizIded::InfoTypeBase::ZValueMax);
}

void DrawingToolText::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    DrawingToolBaseShape::HandleChangeShapeItemInternal(event);
    if (!event.shapeInfo.IsEmpty() && event.shapeInfo->id == m_editPending && GetItem(m_editPending))
        QTimer::singleShot(0, this, [this] { OpenPendingEdit(); });
    // Only a record that just came into the document is sized here: sizing a record an undo brought back
    // would be a new step that takes the redo away.
    if (event.shapeInfo.IsEmpty() || (event.changeKind != DovizIded::IDrawerEventHandler::ShapeAdded &&
                                      event.changeKind != DovizIded::IDrawerEventHandler::ShapeReplay))
        return;
    if (event.shapeInfo->GetCurrentToolID() != DovizIded::IToolsId::Text)
        return;
    try {
        DovizIded::ShapeInfo copy = event.shapeInfo.Clone();
        if (!SizeIfUnsized(copy))
            return;
        DovizIded::ShapeInfoBase::Ptr stored;
        m_drawer->ApplyShape(copy, stored);
    } catch (...) {
        LOG(ERROR) << "The text could not be sized: " << boost::current_exception_diagnostic_information();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
    }
}

ISceneItem* DrawingToolText::CreateItem(const DovizIded::ShapeInfo& record)
{
    if (ISceneItem* item = DrawingToolBaseShape::CreateItem(record))
        return item;
    const auto found = g_creators.find(record->GetShapeType());
    if (found == g_creators.end())
        return nullptr;
    try {
        return found->second(m_view, *m_drawer, record);
    } catch (...) {
        LOG(ERROR) << "The shape's scene item could not be made: "
                   << boost::current_exception_diagnostic_information();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
        return nullptr;
    }
}

void DrawingToolText::OnAddTextItem(const DovizIded::ShapeInfo& record)
{
    if (record.IsEmpty())
        return;
    try {
        // Sized before it is stored, so that the new text is one step that an undo takes back.
        DovizIded::ShapeInfo copy = record.Clone();
        SizeIfUnsized(copy);
        if (copy->id == DovizIded::ShapeInfoBase::NEW_ID)
            StackOnTop(*copy);
        const int before = m_drawer->GetCurrentPosition();
        DovizIded::ShapeInfoBase::Ptr stored;
        m_drawer->StoreShape(copy, stored);
        m_newTextStart = stored ? before : -1;
        // The dialog opens on a later turn of the event loop, once the new text's group is the current
        // item: at once when the document's event has come, else when it comes.
        m_editPending = stored ? stored->id : DovizIded::ShapeInfoBase::NEW_ID;
    } catch (...) {
        LOG(ERROR) << "The new text could not be stored: "
                   << boost::current_exception_diagnostic_information();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
        return;
    }
    QTimer::singleShot(0, this, [this] { OpenPendingEdit(); });
}

void DrawingToolText::OpenPendingEdit()
{
    ISceneItem* item = m_editPending == DovizIded::ShapeInfoBase::NEW_ID
                           ? nullptr
                           : GetItem(static_cast<unsigned>(m_editPending));
    if (!item)
        return;
    m_editPending = DovizIded::ShapeInfoBase::NEW_ID;
    // Keys typed into a dialog of a tool that is no longer current would reach no document, and a dialog
    // on another text would change that text: the user has gone on, and the new text stays as it is.
    if (!IsActive() || GetCurrentItem() != item)
        return;
    EditNewText();
}

void DrawingToolText::setActive(bool on)
{
    if (!on)
        m_editPending = DovizIded::ShapeInfoBase::NEW_ID;
    DrawingToolBaseShape::setActive(on);
}

void DrawingToolText::EditNewText()
{
    const int start = m_newTextStart;
    ISceneItem* current = GetCurrentItem();
    const std::int32_t id =
        current ? current->ToShapeGroup()->GetSettings().id : DovizIded::ShapeInfoBase::NEW_ID;
    // The dialog's loop may see the tool deleted (the document closed).
    const QPointer<DrawingToolText> alive(this);
    StartEdit();
    if (!alive || start != m_newTextStart)
        return;
    m_newTextStart = -1;
    // Closed with nothing typed (Escape): an empty text is nothing the photo shows, and its prompt would
    // stay on the view alone, so the text is taken back as if it had not been added.
    if (start >= 0 && LeftEmpty(id)) {
        emit newTextLeftEmpty(start);
        return;
    }
    // The text added and what was typed into it (a step for each change of the text) are one change for
    // the user: one undo takes the text away, one redo brings it back as typed.
    if (start >= 0 && m_drawer->GetCurrentPosition() > start + 1)
        emit newTextTyped(start);
}

bool DrawingToolText::LeftEmpty(std::int32_t id) const
{
    try {
        const DovizIded::ShapeInfo record = m_drawer->GetShape(id, -1);
        return !record.IsEmpty() && record->saved && record->GetShapeType() == DovizIded::ShapeTypeText &&
               record->ToTextInfo().RenderingSettings().text.empty();
    } catch (const std::exception& error) {
        LOG(WARNING) << "The new text could not be read from the document: " << error.what();
        return false;
    }
}

void DrawingToolText::StartEdit() const
{
    ISceneItem* current = GetCurrentItem();
    if (auto* text = dynamic_cast<TextGroupItem*>(current))
        text->StartEdit();
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
