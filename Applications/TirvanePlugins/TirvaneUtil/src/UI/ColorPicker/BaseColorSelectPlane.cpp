/*
 * Shows a pixmap as a field of colours and lets the user pick one by clicking. A click is turned
 * into a point by PosClickToPosSelection, and the colour is then read from the pixmap's pixel at
 * that point; the colour itself is not stored. SetColor goes the other way, from colour to point,
 * and emits nothing, while a click ends in colorChanged.
 */
#include <TirvaneUtil/UI/ColorPicker/BaseColorSelectPlane.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {

struct BaseColorSelectPlane::Impl
{
    // Serves both as a pixel of the pixmap (GetColor) and as a widget position (paintEvent), so
    // the two must share origin and scale.
    QPoint selection;
    bool hasSelection = false;
    QPixmap marker;
};

BaseColorSelectPlane::BaseColorSelectPlane(QWidget* parent) : QLabel(parent), m_impl(std::make_unique<Impl>())
{
    setFocusPolicy(Qt::ClickFocus);
}

BaseColorSelectPlane::~BaseColorSelectPlane() = default;

void BaseColorSelectPlane::SetColorPixmap(const QPixmap& pixmap)
{
    setPixmap(pixmap);
}

void BaseColorSelectPlane::SetSelectPixmap(const QPixmap& pixmap)
{
    m_impl->marker = pixmap;
}

void BaseColorSelectPlane::SetColor(const QColor& color)
{
    // A colour already selected keeps its point, even if the pixmap has that colour elsewhere too.
    if (m_impl->hasSelection && GetColor() == color)
        return;
    const std::optional<QPoint> found = FindPointWithColor(color);
    if (found) {
        m_impl->selection = *found;
        m_impl->hasSelection = true;
    } else {
        m_impl->hasSelection = false;
    }
    repaint();
}

QColor BaseColorSelectPlane::GetColor() const
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    if (picture.isNull() || !picture.rect().contains(m_impl->selection))
        return QColor();
    return picture.copy(QRect(m_impl->selection, QSize(1, 1))).toImage().pixelColor(0, 0);
}

bool BaseColorSelectPlane::HasSelection() const
{
    return m_impl->hasSelection;
}

QPoint BaseColorSelectPlane::SelectionPoint() const
{
    return m_impl->selection;
}

void BaseColorSelectPlane::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    UpdateSelectionImpl(event->pos());
}

void BaseColorSelectPlane::UpdateSelectionImpl(const QPoint& point)
{
    m_impl->selection = PosClickToPosSelection(point);
    m_impl->hasSelection = true;
    repaint();
    emit colorChanged(GetColor());
}

void BaseColorSelectPlane::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_impl->hasSelection || m_impl->marker.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize size = m_impl->marker.size();
    // Centres the marker with whole-number halves: one 9 pixels wide at x = 20 starts at 20 - 4 =
    // 16 and covers 16 to 24.
    const QRect target(m_impl->selection.x() - size.width() / 2, m_impl->selection.y() - size.height() / 2,
                       size.width(), size.height());
    painter.drawPixmap(target, m_impl->marker);
}

}  // namespace Tirvane
}  // namespace Zelbor
