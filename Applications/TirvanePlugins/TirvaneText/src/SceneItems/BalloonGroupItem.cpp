/*
 * Puts a speech balloon on the view as a group: the picture item plus grips for resizing and
 * turning, side resizers and a close button. The record lives in the picture item, and the group
 * reads and edits it there by reference. A record from the document enters through Setup; a resize
 * or a turn changes the record first and then places the group from it. Sizes are stored as
 * fractions of the frame, and a balloon that has none yet, or that must wrap a text, gets its size
 * once from FitSize.
 */
#include <TirvaneText/SceneItems/BalloonGroupItem.h>
#include <TirvaneText/SceneItems/BalloonItem.h>

#include <TirvaneDrawingTools/SceneItems/BorderResizer.h>
#include <TirvaneDrawingTools/SceneItems/CloseItem.h>
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>

#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QGraphicsScene>

#include <cmath>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

// Turns the point about the origin. With y pointing down, a positive angle is clockwise on the
// view: (1, 0) at 90 degrees becomes (0, 1).
QPointF Rotated(const QPointF& point, double degrees)
{
    const double theta = degrees * M_PI / 180.0;
    return QPointF(point.x() * std::cos(theta) - point.y() * std::sin(theta),
                   point.x() * std::sin(theta) + point.y() * std::cos(theta));
}

}  // namespace

// At least 20 x 20, no upper limit; the size is the group's current size.
class BalloonGroupItem::Metrics : public MetricsBase
{
public:
    Metrics() : MetricsBase(QSizeF(20, 20)), m_minDiagonal(calculateDiagonal(m_minSize)) {}

    double minDiagonal() const override { return m_minDiagonal; }
    void SetSize(const QSizeF& size) { m_size = size; }

private:
    double m_minDiagonal;
};

ISceneItem* BalloonGroupItem::Create(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                                     const DovizIded::ShapeInfo& record)
{
    return new BalloonGroupItem(view, shapes, record->ToBalloonInfo(), nullptr);
}

BalloonGroupItem::BalloonGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                                   const DovizIded::BalloonInfo& record, QGraphicsItem* parent)
    : ItemRecordGroup(view, shapes, parent), m_metrics(std::make_unique<Metrics>())
{
    SetClingToEdges(false);
    m_item = new BalloonItem(record, this, parent);
    AddItem(SceneItemType::MainItem, m_item);
    AddItem(SceneItemType::ResizeRotateGrip,
            new TirvaneDrawingTools::ResizeRotate(this, this, ResizerRotaterType::ResizeRotate,
                                                  {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto* close = new TirvaneDrawingTools::CloseItem(this, this, {0, 0, 0, 0, -1, 0, 0, -1, 1, 1, 0, 0},
                                                     QStringLiteral("CloseItemButton"));
    AddItem(SceneItemType::CloseButton, close);
    AddNonRotatible(close);
    TirvaneDrawingTools::BorderResizer::AddSideResizers(this);
    setFlag(QGraphicsItem::ItemIsMovable);
    // Runs after the picture item exists, because Setup writes the record into it.
    Setup(record);
    m_item->Resize(0.0);
    // The picture item was built with this very name, so Setup saw no change of name and did not
    // size the balloon; a new balloon gets its size from this call.
    AdjustInitialSize();
}

BalloonGroupItem::~BalloonGroupItem()
{
    m_metrics.reset();
}

const IMetrics& BalloonGroupItem::GetMetrics() const
{
    return *m_metrics;
}

void BalloonGroupItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    // A copy is needed, since the next line overwrites the record this name belongs to.
    const std::string before = m_item->SettingsTyped().name;
    m_item->SettingsTyped() = record.ToBalloonInfo();
    setVisible(record.saved);
    if (!isVisible())
        return;
    m_item->Setup(record);
    // Another name means another picture, which may still need a size. FitSize leaves a record
    // alone that has a size and does not ask to fit a text.
    if (before != record.name)
        AdjustInitialSize();
    SetStackOrder(record.stackOrder);
    SetPosition();
}

// Returns true when it changed the record, so the caller knows there is something to store. For a
// record with fitToText set, the relative size on entry is that of the text area, and on return
// that of the whole balloon.
bool BalloonGroupItem::FitSize(const BalloonItem& balloon, DovizIded::BalloonInfo& record,
                               const Conf::FrameInfo& frame)
{
    auto& values = record.RenderingSettings();
    const double W = static_cast<std::uint32_t>(frame.width);
    const double H = static_cast<std::uint32_t>(frame.height);
    if (values.relativeWidth > 0 && values.relativeHeight > 0) {
        if (!values.fitToText)
            return false;
        // Without two points the picture names no text area, so the balloon is just made a tenth
        // larger than the text: 0.20 becomes 0.22.
        if (balloon.GetAdjustablePointCount() < 2) {
            values.relativeWidth *= 1.1;
            values.relativeHeight *= 1.1;
        } else {
            const QRectF source = balloon.GetSourceBoundingRect();
            const QPointF p0 = balloon.GetAdjustablePointPos(0);
            const QPointF p1 = balloon.GetAdjustablePointPos(1);
            const QPointF d = p1 - p0;
            const QSizeF text(W * values.relativeWidth, H * values.relativeHeight);
            // Points 0 and 1 are opposite corners of the picture's text area, and k is the scale
            // that stretches it over the text. With a text 400 wide, points 100 apart and a
            // picture 150 wide, k is 4 and the balloon becomes 400 + 50 * 4 = 600 wide.
            const QSizeF k(text.width() / d.x(), text.height() / d.y());
            QSizeF size(text.width() + (source.width() - d.x()) * k.width(),
                        text.height() + (source.height() - d.y()) * k.height());
            if (balloon.GetAdjustablePointCount() >= 3) {
                const QPointF limits = balloon.GetAspectLimits();
                const double ratio = size.height() / size.width();
                // The limits bound height divided by width, and a side is only ever enlarged to
                // meet them. With limits 0.5 and 2, a size of 600 x 200 has the ratio 0.33 and
                // becomes 600 x 300.
                if (limits.x() > ratio)
                    size.setHeight(limits.x() * size.width());
                else if (ratio > limits.y())
                    size.setWidth(size.height() / limits.y());
            }
            values.relativeWidth = size.width() / W;
            values.relativeHeight = size.height() / H;
            const QPointF textCentre = p0 + d / 2.0;
            // The text area need not lie in the middle of the picture, so the balloon is moved the
            // other way. At angle 0, a text centre 15 to the right of the picture's centre with k
            // = 4 moves the balloon 60 left, which is 0.06 of a frame 1000 wide.
            const QPointF offset = Rotated(textCentre - source.center(), record.position.angle);
            record.position.x -= k.width() * offset.x() / W;
            record.position.y -= k.height() * offset.y() / H;
        }
    } else {
        // Unsized: the picture's own size.
        const QRectF own = balloon.GetSourceBoundingRect();
        values.relativeWidth = own.width() / W;
        values.relativeHeight = own.height() / H;
        // The larger fraction becomes a quarter of the frame and the other keeps its proportion to
        // it: 0.8 x 0.4 becomes 0.25 x 0.125.
        const double larger = std::max(values.relativeWidth, values.relativeHeight);
        if (larger > 0) {
            values.relativeWidth /= 4.0 * larger;
            values.relativeHeight /= 4.0 * larger;
        }
    }
    // Cleared so that the next call finds a sized record and returns false; otherwise each pass
    // would enlarge the balloon again.
    values.fitToText = false;
    return true;
}

bool BalloonGroupItem::SizeBeforeStoring(DovizIded::BalloonInfo& record, const Conf::FrameInfo& frame)
{
    // FitSize divides by both sides of the frame.
    if (frame.width == 0 || frame.height == 0)
        return false;
    // A temporary item without a group is enough here, as FitSize needs only the picture's bounds
    // and points.
    const BalloonItem picture(record, nullptr);
    return FitSize(picture, record, frame);
}

void BalloonGroupItem::AdjustInitialSize()
{
    DovizIded::BalloonInfo& record = m_item->SettingsTyped();
    if (!FitSize(*m_item, record, GetFrameInfo()))
        return;
    // The record already holds the new fractions; a resize by 0 brings the drawn picture in line
    // before the record goes to the document.
    m_item->Resize(0.0);
    try {
        DovizIded::ShapeInfoBase::Ptr stored;
        shapes.ApplyShape(DovizIded::ShapeInfo(record), stored);
    } catch (...) {
        LOG(ERROR) << "The balloon's size could not be handed to the document: "
                   << boost::current_exception_diagnostic_information();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
    }
}

QRectF BalloonGroupItem::boundingRect() const
{
    return m_item->boundingRect();
}

QPainterPath BalloonGroupItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect().adjusted(-1, -1, 1, 1));
    return path;
}

void BalloonGroupItem::SetPosition(const Conf::FrameInfo& frame)
{
    // The frame may have changed while the fractions stayed, so the picture is redrawn at its new
    // size before the base class places the group.
    m_item->Resize(0.0);
    ShapeGroupBase::SetPosition(frame);
    const QPointF centre = boundingRect().center();
    // The bounds of a sized balloon start at (0, 0), so twice the centre is the full size.
    m_metrics->SetSize(QSizeF(centre.x() * 2.0, centre.y() * 2.0));
}

void BalloonGroupItem::Resize(double delta, const QPointF&)
{
    prepareGeometryChange();
    m_item->Resize(delta);
    SetPosition();
}

void BalloonGroupItem::Resize(const QSizeF& delta, const QPointF& shift)
{
    prepareGeometryChange();
    m_item->Resize(delta.width(), delta.height());
    DovizIded::BalloonInfo& record = m_item->SettingsTyped();
    const double angle = record.position.angle;
    // The shift is the new centre in the group's own, unturned coordinates. At 90 degrees a shift
    // of (30, 10) lies at (-10, 30) from the group's origin on the scene.
    const QPointF centre = scenePos() + Rotated(shift, angle);
    const QPointF half(boundingRect().width() / 2.0, boundingRect().height() / 2.0);
    setTransformOriginPoint(half);
    setPos(centre - half);
    const QRectF sceneRect = scene() ? scene()->sceneRect() : QRectF(0, 0, 1, 1);
    const QPointF turned = Rotated(half, angle);
    // The position stored is the balloon's centre as a fraction of the scene, so the turned half
    // size is added to the origin's place first.
    record.position.x = (scenePos().x() + turned.x()) / sceneRect.width();
    record.position.y = (scenePos().y() + turned.y()) / sceneRect.height();
    SetPosition();
}

void BalloonGroupItem::Rotate(double delta)
{
    auto& position = m_item->Settings().position;
    const double angle = TirvaneDrawingTools::WrappedGroupAngle(position.angle + delta);
    position.angle = angle;
    RotateGroup(angle);
    // Turning reports a preview only; nothing is applied to the document here.
    emit shapeItemPreview(DovizIded::ShapeInfo(m_item->Settings()));
}

void BalloonGroupItem::SetRotation(int angle)
{
    m_item->Settings().position.angle = angle;
    SetPosition();
}

void BalloonGroupItem::SetOpacity(int value)
{
    m_item->SetOpacity(value);
}

void BalloonGroupItem::SetEnabled(bool on)
{
    ShapeGroupBase::SetEnabled(on);
    if (IsEnabled())
        m_item->setCursor(Qt::SizeAllCursor);
    else
        m_item->unsetCursor();
}

void BalloonGroupItem::Close()
{
    // Closing keeps the item and marks its record as not saved. The mark must be set before Apply;
    // Setup shows the group again if a saved record comes back, as after an undo.
    m_item->Settings().saved = false;
    hide();
    Apply();
    emit itemClosed();
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
