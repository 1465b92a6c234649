/*
 * Draws one text record and runs the dialog that edits it. Relayout is the common path for
 * changes: it turns the record's settings into an outline and a rectangle, which paint, shape and
 * boundingRect then use. The constructor lays nothing out, so the rectangle stays empty until
 * Setup or another relayout. Typed text takes a different way: OnTextChanged measures it and sends
 * the changed record out by signal, without a relayout here.
 */
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/SceneItems/TextMetrics.h>
#include <TirvaneText/UI/TextEditDialog.h>

#include <TirvaneUtil/DrawingTools/SceneItemFactory.h>
#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/LoggedCall.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Shapes/ShapeType.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

// Registers Create during static initialisation, so the factory can build text items by shape type
// without knowing this class.
const SceneItemFactory::ShapeRegistrator g_textItemRegistrator(DovizIded::ShapeTypeText, &TextItem::Create);

QColor ToQColor(const Proc::Color& colour)
{
    return QColor(colour.r, colour.g, colour.b, colour.a);
}

}  // namespace

SceneItem::~SceneItem() = default;

// The metrics keep a reference to the rendering settings inside the record. Members are
// initialised in the order of declaration, so the record has to stay above the metrics.
class TextItem::Impl
{
public:
    explicit Impl(const DovizIded::TextInfo& info) : record(info), metrics(record.RenderingSettings()) {}

    QPainterPath path;
    QRectF rect;
    DovizIded::TextInfo record;
    TextMetrics metrics;
    bool enabled = false;
    bool resetMode = false;
    bool rendering = false;
    // The edit dialog while it runs.
    QPointer<TextEditDialog> dialog;
};

ISceneItem* TextItem::Create(const DovizIded::ShapeInfo& record, ISceneItem* groupItem)
{
    return new TextItem(record->ToTextInfo(), groupItem);
}

TextItem::TextItem(const DovizIded::TextInfo& record, ISceneItem* groupItem, QGraphicsItem* parent)
    : QGraphicsItem(parent), SceneItem(groupItem), m_impl(std::make_unique<Impl>(record))
{
    // Qt needs the type registered by name to carry it as an argument through a queued connection.
    qRegisterMetaType<Tirvane::ResetMode>("Tirvane::ResetMode");
    using Util::ObjectsConnector;
    ObjectsConnector::registerEmitter(TirvaneShapes::IObjectsConnectorID::SHAPE_ITEM_STATE_CHANGED, this,
                                      "2itemStateChanged(DovizIded::ShapeInfo)", false);
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::RESET_MODE_ACTIVATED, this,
                                       "1OnResetModeActivated(Tirvane::ResetMode, bool)", false);
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::RENDERING_STARTED, this,
                                       "1OnRenderingStarted(bool)", false);
}

TextItem::~TextItem()
{
    // A document reset may delete the item while its dialog runs: the dialog closes with it.
    if (m_impl->dialog)
        m_impl->dialog->reject();
}

const DovizIded::ShapeInfoBase& TextItem::Settings() const
{
    return m_impl->record;
}

DovizIded::ShapeInfoBase& TextItem::Settings()
{
    return m_impl->record;
}

const DovizIded::TextInfo& TextItem::SettingsTyped() const
{
    return m_impl->record;
}

DovizIded::TextInfo& TextItem::SettingsTyped()
{
    return m_impl->record;
}

TextMetrics& TextItem::GetMetrics()
{
    return m_impl->metrics;
}

const TextMetrics& TextItem::GetMetrics() const
{
    return m_impl->metrics;
}

// The layout is computed first, so an exception from it leaves the old outline and rectangle in
// place. The scene must hear of the geometry change before the rectangle that boundingRect returns
// is replaced. The metrics are measured again last, from the current record.
void TextItem::Relayout()
{
    Layout layout = UpdateSettings(m_impl->record.RenderingSettings());
    prepareGeometryChange();
    m_impl->path = std::move(layout.path);
    m_impl->rect = layout.rect;
    m_impl->metrics.init();
    update();
}

// Throws std::bad_cast for a record of another kind, before the stored one is touched.
void TextItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    m_impl->record = dynamic_cast<const DovizIded::TextInfo&>(record);
    Relayout();
}

void TextItem::UpdateSettings()
{
    Relayout();
}

void TextItem::SetOpacity(int value)
{
    // Only the letters' alpha changes; background, border and outline keep theirs. The clamp comes
    // before the narrowing, which would otherwise turn 300 into 44.
    m_impl->record.RenderingSettings().textColor.a =
        static_cast<std::uint8_t>(std::min(std::max(value, 0), 255));
    Relayout();
}

void TextItem::SetEnabled(bool on)
{
    m_impl->enabled = on;
    if (!on)
        unsetCursor();
}

// Fits the font to the diagonal of the stored width and height, then rewrites both. The height
// comes from the new layout and the width takes up the rest of the diagonal: a 400 by 300 request
// laid out 140 high becomes 480 by 140, both with diagonal 500. The lower bound of 0 keeps the
// root real when the layout is higher than the diagonal is long.
void TextItem::UpdateFontSize()
{
    RenderingType& values = m_impl->record.RenderingSettings();
    const double w0 = values.width;
    const double h0 = values.height;
    values.fontSize = m_impl->metrics.recalculateFontSize(QSizeF(w0, h0));
    Relayout();
    values.height = m_impl->rect.height();
    values.width = std::sqrt(std::max(w0 * w0 + h0 * h0 - values.height * values.height, 0.0));
}

void TextItem::OnResetModeActivated(Tirvane::ResetMode, bool on)
{
    m_impl->resetMode = on;
}

void TextItem::OnRenderingStarted(bool started)
{
    m_impl->rendering = started;
}

QRectF TextItem::boundingRect() const
{
    return m_impl->rect;
}

// The whole rectangle takes the mouse, gaps between letters included.
QPainterPath TextItem::shape() const
{
    QPainterPath path;
    path.addRect(m_impl->rect);
    return path;
}

void TextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const RenderingType& values = m_impl->record.RenderingSettings();
    // With no text of its own the outline is that of the placeholder, which must not appear in
    // rendered output.
    if (m_impl->rendering && values.text.empty())
        return;
    painter->save();
    // Inside a text group the frame and background fill the group's box, shifted by -pos() into
    // this item's coordinates. The outline stays where the layout put it.
    QRectF render = m_impl->rect;
    if (ISceneItem* group = GetGroupItem()) {
        IShapeGroup* shapeGroup = group->ToShapeGroup();
        if (shapeGroup && shapeGroup->GetSettings().GetShapeType() == DovizIded::ShapeTypeText)
            render = group->GetGraphicsItem()->boundingRect().translated(-pos());
    }
    const double border = BorderPenWidth(values);
    // Qt draws a pen of width 0 as a one-pixel line, so a missing border needs no pen at all.
    if (border < 1e-5) {
        painter->setPen(Qt::NoPen);
    } else {
        painter->setPen(
            QPen(ToQColor(values.borderColor), border, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its line, so the inset is half the border: a border of 4 drawn 2 inside
    // covers 0 to 4, and the background below starts at 4.
    painter->drawRect(render.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQColor(values.backgroundColor));
    painter->drawRect(render.adjusted(border, border, -border, -border));
    const double outline = OutlinePenWidth(values);
    if (outline < 1e-5) {
        painter->setPen(Qt::NoPen);
    } else {
        painter->setPen(
            QPen(ToQColor(values.outlineColor), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter->setBrush(ToQColor(values.textColor));
    // Antialiasing is the high-quality one in this Qt.
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    painter->drawPath(m_impl->path);
    painter->restore();
}

// Thickness 0.2 at font size 48 gives 0.2 * 10 * 48 / 96 = 1. The layout's margin repeats this
// formula and the border's, so they have to change together.
double TextItem::OutlinePenWidth(const RenderingType& values)
{
    return values.outlineThickness * 10.0 * values.fontSize / 96.0;
}

// Thickness 0.01 at font size 48 gives 0.01 * 10 * 48 * 0.5 = 2.4.
double TextItem::BorderPenWidth(const RenderingType& values)
{
    return values.borderThickness * 10.0 * values.fontSize * 0.5;
}

void TextItem::StartEdit()
{
    // One dialog at a time: a second request while it runs does nothing.
    if (m_impl->dialog)
        return;
    const std::string old = m_impl->record.RenderingSettings().text;
    QRect anchor;
    QMainWindow* window = GetMainWindow();
    // The dialog's room: the canvas's columns of the window, bars above and below the canvas included, so
    // that it covers none of the tool panels beside the canvas.
    QRect room;
    if (scene() && !scene()->views().isEmpty()) {
        QGraphicsView* view = scene()->views().front();
        QWidget* viewport = view->viewport();
        const QRectF bounds = sceneBoundingRect();
        QPolygonF corners;
        for (const QPointF& corner :
             {bounds.topLeft(), bounds.topRight(), bounds.bottomRight(), bounds.bottomLeft()})
            corners << viewport->mapToGlobal(view->mapFromScene(corner));
        const QRectF visible(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        // The item's outline on the screen, cut to the part the canvas shows. The four corners are
        // mapped one by one because the view may scale or turn them.
        anchor = corners.intersected(QPolygonF(visible)).boundingRect().toRect();
        room = visible.toRect();
        if (window) {
            const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
            room.setTop(std::min(room.top(), frame.top()));
            room.setBottom(std::max(room.bottom(), frame.bottom()));
        }
    }
    const QString text = QString::fromStdString(old);
    const bool placeholder = old == GetDefaultText().toStdString();
    QPointer<TextItem> alive(this);
    m_impl->dialog = new TextEditDialog(text, anchor, placeholder, window, room);
    // A local pointer, since m_impl is gone if the item is deleted while exec runs; the dialog
    // must still be deleted then.
    QPointer<TextEditDialog> dialog = m_impl->dialog;
    // Each edit goes out while the dialog is open. With this item as context, Qt drops the
    // connection when the item is destroyed.
    connect(dialog, &TextEditDialog::textChanged, this,
            [this](const QString& value) { OnTextChanged(value.toStdString()); });
    const int result = dialog->exec();
    delete dialog.data();
    if (!alive)
        return;
    // A rejected dialog restores the text the area had; an area that had none (a new text) keeps what was
    // typed, so that its placeholder never becomes its text.
    if (result == QDialog::Rejected && !old.empty())
        OnTextChanged(old);
}

// Text equal to the stored one sends nothing, so a rejected dialog without edits stays silent.
void TextItem::OnTextChanged(const std::string& value)
{
    if (value == m_impl->record.RenderingSettings().text)
        return;
    LoggedCall("Text item: text change", [&] {
        DovizIded::ShapeInfo copy(m_impl->record);
        DovizIded::TextInfo& typed = copy->ToTextInfo();
        typed.RenderingSettings().text = value;
        // Measures the new text first, so that the record sent out carries the width and height
        // that belong to it.
        UpdateRendering(typed.RenderingSettings());
        emit itemStateChanged(copy);
    });
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
