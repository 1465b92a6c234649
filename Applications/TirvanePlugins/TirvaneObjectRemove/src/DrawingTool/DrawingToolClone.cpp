/*
 * Paints from another place in the picture, in two steps. An Alt-click stores a source point; the
 * next left press fixes the distance from that point to the press, hands it to a fresh clone
 * painter and begins the stroke. The distance then holds for later strokes until a new Alt-click
 * or cancelDrawing. The flags and the source point in Impl tell which step is on, and the press,
 * move and paint handlers decide by them.
 */
#include <TirvaneObjectRemove/DrawingTool/DrawingToolClone.h>

#include <TirvaneUtil/UI/StyleAlertBox.h>

#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsView>
#include <QKeySequence>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

QString DrawingToolClone::SourceKeyName()
{
    QString name = QKeySequence(Qt::AltModifier).toString(QKeySequence::NativeText);
    // The text of a lone modifier can end in a plus, so "Alt+" becomes "Alt" before it goes into a
    // message.
    while (name.endsWith(QLatin1Char('+')))
        name.chop(1);
    return name;
}

struct DrawingToolClone::Impl
{
    // Set once the clone painter has its offset; a left press reaches the base brush only while
    // this is set.
    bool configured = false;
    bool painting = false;
    // In scene coordinates, and held only from the Alt-click to the first stroke; null means no
    // source is waiting.
    std::unique_ptr<QPointF> sourcePoint;
    QLabel label;
    QPoint sourceOffset;
    QPoint labelHalfSize;

    // The label is a window of its own without a parent, so it is placed in global screen
    // coordinates.
    Impl() : label(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        const QPixmap image(QStringLiteral(":/TirvaneObjectRemove/Cursors/clone.png"));
        label.setPixmap(image);
        label.setAttribute(Qt::WA_TranslucentBackground);
        label.resize(image.size());
        labelHalfSize = QPoint(qRound(image.width() / 2.0), qRound(image.height() / 2.0));
        label.hide();
    }
};

SP<IDrawingTool> DrawingToolClone::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolClone(view, drawer));
}

DrawingToolClone::DrawingToolClone(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolSelectionBase(view, drawer), m_impl(std::make_unique<Impl>())
{
}

DrawingToolClone::~DrawingToolClone() = default;

QPointF DrawingToolClone::ScenePointOf(QMouseEvent* event) const
{
    const QPoint rounded(qRound(event->localPos().x()), qRound(event->localPos().y()));
    return m_view.mapToScene(rounded);
}

bool DrawingToolClone::HandleMousePressEvent(QMouseEvent* event)
{
    ReportPress(event);
    if (event->button() != Qt::LeftButton)
        return DrawingToolBaseBrush::HandleMousePressEvent(event);
    const QPointF point = ScenePointOf(event);
    // Alt counts only while no source is waiting: a second Alt-click falls through and starts the
    // stroke as a plain click would. On a configured stamp it begins again with a new source.
    if ((event->modifiers() & Qt::AltModifier) && !m_impl->sourcePoint) {
        m_impl->configured = false;
        m_impl->sourcePoint = std::make_unique<QPointF>(point);
        // The guide has to follow the pointer before any button is held, which needs move events
        // without a pressed button.
        SetMouseTracking(true);
        return true;
    }
    if (m_impl->sourcePoint) {
        // A source at (100, 50) and a press at (160, 80) give the offset (60, 30).
        ConfigureClone(static_cast<int>(std::lround(point.x() - m_impl->sourcePoint->x())),
                       static_cast<int>(std::lround(point.y() - m_impl->sourcePoint->y())));
    }
    if (m_impl->configured) {
        m_impl->painting = true;
        PositionSourceLabel(point);
        return DrawingToolBaseBrush::HandleMousePressEvent(event);
    }
    ShowSourceAlert();
    return true;
}

void DrawingToolClone::ShowSourceAlert()
{
    const QString text = QCoreApplication::translate(
                             "DrawingToolClone",
                             "<b>Please define a source point for cloning!</b><br>Hold down the %1 key and "
                             "left-click on the area you want to clone. Then, release the %1 key and paint "
                             "over the area you want to erase.")
                             .arg(SourceKeyName());
    Util::AlertBox box(Util::AlertBox::Information, QString(), text, QMessageBox::Ok, &m_view,
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    StyleAlertBox(box, {QMessageBox::Ok}, QMessageBox::Ok)();
}

void DrawingToolClone::ConfigureClone(int dx, int dy)
{
    const SP<DovizIded::SettingsPainterClone> painter = DovizIded::SettingsPainterClone::Create();
    painter->SetSourceOffset(dx, dy);
    painter->SetStatisticSettings(
        DovizIded::StatisticSettings(DovizIded::IStatisticsEventHandler::NAME_OBJECT_RM_TOOL_APPLIED, {}));
    // The new painter takes the place of the current one, so the statistics name from the
    // registration is set on it again above.
    m_drawer->SetSettingsPainter(painter, nullptr);
    m_impl->sourceOffset = QPoint(dx, dy);
    m_impl->sourcePoint.reset();
    SetMouseTracking(false);
    m_impl->configured = true;
}

bool DrawingToolClone::HandleMouseMoveEvent(QMouseEvent* event)
{
    // Outside a stroke the move is consumed here, and the repaint lets the guide be drawn at the
    // new pointer position.
    if (!m_impl->configured || !m_impl->painting) {
        m_view.viewport()->update();
        return true;
    }
    PositionSourceLabel(ScenePointOf(event));
    return DrawingToolBaseBrush::HandleMouseMoveEvent(event);
}

bool DrawingToolClone::HandleMouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_impl->painting = false;
        m_impl->label.hide();
    }
    return DrawingToolBaseBrush::HandleMouseReleaseEvent(event);
}

void DrawingToolClone::PositionSourceLabel(const QPointF& point)
{
    // With the offset (60, 30), painting at scene point (200, 90) puts the label over (140, 60).
    const QPointF source = point - QPointF(m_impl->sourceOffset);
    const QPoint shown = m_view.mapFromScene(source);
    m_impl->label.move(m_view.viewport()->mapToGlobal(shown) - m_impl->labelHalfSize);
    // As a separate window the label is not clipped by the view, so it is hidden when the source
    // lies outside the viewport.
    m_impl->label.setVisible(m_view.viewport()->rect().contains(shown));
}

int DrawingToolClone::GuideRadius() const
{
    // The brush size is a diameter: at scale 2 a size of 25 gives a radius of 25 pixels.
    return static_cast<int>(std::lround(GetScaleFactor() * GetSettings()->GetSize() * 0.5));
}

void DrawingToolClone::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    // The guide is drawn only between the Alt-click and the first stroke: red at the source, green
    // at the pointer.
    if (m_impl->configured || !m_impl->sourcePoint)
        return;
    const QPointF source = m_view.mapFromScene(*m_impl->sourcePoint);
    const QPointF pointer = m_view.viewport()->mapFromGlobal(QCursor::pos());
    const int radius = GuideRadius();
    QPainter painter(device);
    QPen pen(QBrush(Qt::red), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawEllipse(source, radius, radius);
    QLinearGradient gradient(source, pointer);
    gradient.setColorAt(0.0, Qt::red);
    gradient.setColorAt(1.0, Qt::green);
    pen.setBrush(QBrush(gradient));
    painter.setPen(pen);
    painter.drawLine(source, pointer);
    pen.setBrush(QBrush(Qt::green));
    painter.setPen(pen);
    painter.drawEllipse(pointer, radius, radius);
}

void DrawingToolClone::cancelDrawing()
{
    // After this, a left press without Alt brings up the source alert again.
    m_impl->sourcePoint.reset();
    SetMouseTracking(false);
    m_impl->configured = false;
}

void DrawingToolClone::updateCursor()
{
    setTypedCursor(CursorPlus);
}

bool DrawingToolClone::IsConfigured() const
{
    return m_impl->configured;
}

bool DrawingToolClone::HasSourcePoint() const
{
    return m_impl->sourcePoint != nullptr;
}

QPoint DrawingToolClone::SourceOffset() const
{
    return m_impl->sourceOffset;
}

const QLabel& DrawingToolClone::SourceLabel() const
{
    return m_impl->label;
}

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
