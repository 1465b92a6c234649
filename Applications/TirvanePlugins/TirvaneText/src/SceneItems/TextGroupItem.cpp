/*
 * Shows one text record in the scene as a group: the text item in the middle, a resize and rotate
 * grip, and a close button. The record lives in the text item, and the group reads size, angle and
 * the saved flag from it, so the two share one state. Setup brings a record in and lays it out.
 * Resize and Rotate then edit it in place and emit previews, while Close clears the saved flag and
 * applies the record.
 */
#include <TirvaneText/IObjectsConnectorID.h>
#include <TirvaneText/SceneItems/TextGroupItem.h>
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/SceneItems/TextMetrics.h>

#include <TirvaneDrawingTools/SceneItems/CloseItem.h>
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsSceneMouseEvent>
#include <QPointer>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

// One side near zero is enough: a record of 0 by 30 counts as unsized.
bool Unsized(const DovizIded::TextInfoDetails::RenderingType& values)
{
    return std::abs(values.width) <= 1e-5 || std::abs(values.height) <= 1e-5;
}

}  // namespace

ISceneItem* TextGroupItem::Create(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                                  const DovizIded::ShapeInfo& record)
{
    return new TextGroupItem(view, shapes, record->ToTextInfo(), nullptr);
}

TextGroupItem::TextGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                             const DovizIded::TextInfo& record, QGraphicsItem* parent)
    : ItemRecordGroup(view, shapes, parent)
{
    const bool unsized = Unsized(record.RenderingSettings());
    m_item = new TextItem(record, this);
    AddItem(SceneItemType::MainItem, m_item);
    AddItem(SceneItemType::ResizeRotateGrip,
            new TirvaneDrawingTools::ResizeRotate(this, this, ResizerRotaterType::ResizeRotate,
                                                  {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto* close = new TirvaneDrawingTools::CloseItem(this, this, {0, 0, 0, 0, -1, 0, 0, -1, 1, 1, 0, 0},
                                                     QStringLiteral("CloseItemButton"));
    AddItem(SceneItemType::CloseButton, close);
    AddNonRotatible(close);
    // The leading 2 is the mark Qt's SIGNAL macro puts before a signature, so this string has to
    // follow the signal's declaration if that changes.
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::TEXT_ITEM_PREVIEW_TO_TAB, this,
                                            "2shapeItemPreview(const DovizIded::ShapeInfo&)", false);
    // A failure to apply the unsized record is logged and emitted instead of leaving the
    // constructor, so the group still reaches Setup.
    if (unsized) {
        try {
            DovizIded::ShapeInfoBase::Ptr stored;
            shapes.ApplyShape(DovizIded::ShapeInfo(record), stored);
        } catch (...) {
            LOG(ERROR) << "The new text could not be handed to the document: "
                       << boost::current_exception_diagnostic_information();
            emit throwEvent(
                DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
        }
    }
    Setup(record);
}

TextGroupItem::~TextGroupItem() = default;

const IMetrics& TextGroupItem::GetMetrics() const
{
    return m_item->GetMetrics();
}

// Throws std::bad_cast for a record that is not a text. The record is stored even when the group
// ends up hidden, but layout, stacking and placement are then skipped until a later Setup shows
// it.
void TextGroupItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    const auto& typed = dynamic_cast<const DovizIded::TextInfo&>(record);
    m_item->SettingsTyped() = typed;
    setVisible(typed.saved);
    if (!isVisible())
        return;
    m_item->Setup(typed);
    SetStackOrder(typed.stackOrder);
    SetPosition();
}

QRectF TextGroupItem::boundingRect() const
{
    const auto& values = m_item->SettingsTyped().RenderingSettings();
    return QRectF(0, 0, values.width, values.height);
}

void TextGroupItem::SetChildrenPosition()
{
    ForeachItem([this](SceneItemType type, ISceneItem* item) {
        // The text's own rectangle can differ from the group's, so it is centred: a 180 by 90 text
        // in a 200 by 100 group goes to (10, 5).
        if (type == SceneItemType::MainItem && item == m_item) {
            const QRectF group = boundingRect();
            const QRectF text = m_item->boundingRect();
            m_item->setPos((group.width() - text.width()) * 0.5, (group.height() - text.height()) * 0.5);
        }
        if (IPositionable* positionable = item->ToPositionable())
            positionable->SetPosition();
    });
}

// Lengthens the diagonal by twice the amount with the proportions kept. A 400 by 300 box has ratio
// 0.75 and root 1.25, so amount 10 adds 16 to the width, giving 416 by 312, and the diagonal goes
// from 500 to 520. The width must not be zero, as the ratio divides by it.
void TextGroupItem::Resize(double amount, const QPointF&)
{
    prepareGeometryChange();
    auto& values = m_item->SettingsTyped().RenderingSettings();
    const double ratio = values.height / values.width;
    values.width += 2.0 * amount / std::sqrt(ratio * ratio + 1.0);
    values.height = ratio * values.width;
    // Taken before UpdateFontSize, which replaces width and height with values of another
    // proportion.
    const double requested = std::atan2(values.height, values.width);
    const int before = values.fontSize;
    m_item->UpdateFontSize();
    if (values.fontSize != before)
        emit shapeItemPreview(DovizIded::ShapeInfo(m_item->Settings()));
    const QRectF bounds = boundingRect();
    const double laidOut = std::atan2(bounds.height(), bounds.width());
    values.width = bounds.width();
    values.height = bounds.height();
    // The new box has the requested diagonal but another slope; turning the group by the
    // difference, in degrees, makes up for it.
    Rotate((requested - laidOut) * 180.0 / M_PI);
    SetPosition();
}

void TextGroupItem::Rotate(double delta)
{
    auto& position = m_item->Settings().position;
    const double angle = TirvaneDrawingTools::WrappedGroupAngle(position.angle + delta);
    // Without a real change of angle nothing is turned and no preview goes out.
    if (std::abs(position.angle - angle) <= 1e-5)
        return;
    position.angle = angle;
    RotateGroup(angle);
    emit shapeItemPreview(DovizIded::ShapeInfo(m_item->Settings()));
}

void TextGroupItem::SetRotation(int angle)
{
    m_item->Settings().position.angle = angle;
    SetPosition();
}

void TextGroupItem::SetOpacity(int value)
{
    m_item->SetOpacity(value);
}

void TextGroupItem::SetEnabled(bool on)
{
    ShapeGroupBase::SetEnabled(on);
    // IsEnabled is read back after the base call, so the text follows the group's resulting state
    // and not the argument.
    m_item->SetEnabled(IsEnabled());
    if (IsEnabled())
        m_item->setCursor(Qt::SizeAllCursor);
    else
        m_item->unsetCursor();
}

void TextGroupItem::Close()
{
    // Cleared before Apply, so that the record is already marked when it is applied; Setup hides a
    // group on the same flag.
    m_item->Settings().saved = false;
    hide();
    Apply();
    emit itemClosed();
}

void TextGroupItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsActive() && event->button() == Qt::LeftButton) {
        // The dialog's loop may see the group deleted (a document reset).
        const QPointer<QObject> alive(this);
        // Blocks until the dialog ends, after which the base handler may run only if the group
        // still exists.
        m_item->StartEdit();
        if (!alive)
            return;
    }
    ShapeGroupBase::mouseDoubleClickEvent(event);
}

void TextGroupItem::StartEdit() const
{
    m_item->StartEdit();
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
