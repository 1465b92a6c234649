/*
 * Treats the label's picture as an even grid of colour cells. A click is moved to the centre of
 * its cell, and a colour is looked up by sampling those same centres. Both depend on
 * SetCountSwatches and a picture having been set; until then the cell size is empty and no swatch
 * can be picked.
 */
#include <TirvaneUtil/UI/ColorPicker/SwatchesColorSelectPlane.h>

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {

SwatchesColorSelectPlane::SwatchesColorSelectPlane(QWidget* parent) : BaseColorSelectPlane(parent) {}

void SwatchesColorSelectPlane::SetCountSwatches(int columns, int rows)
{
    m_columns = columns;
    m_rows = rows;
}

QSize SwatchesColorSelectPlane::CellSize() const
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    if (picture.isNull() || m_columns <= 0 || m_rows <= 0)
        return QSize();
    const QSize cell(picture.width() / m_columns, picture.height() / m_rows);
    return cell.width() > 0 && cell.height() > 0 ? cell : QSize();
}

void SwatchesColorSelectPlane::mousePressEvent(QMouseEvent* event)
{
    if (CellSize().isEmpty()) {
        QLabel::mousePressEvent(event);
        return;
    }
    BaseColorSelectPlane::mousePressEvent(event);
}

QPoint SwatchesColorSelectPlane::PosClickToPosSelection(const QPoint& point) const
{
    const QSize cell = CellSize();
    if (cell.isEmpty())
        return point;
    const int cw = cell.width();
    const int ch = cell.height();
    // Integer division finds the cell, then its middle: with cells 20 wide, x = 47 is in column 2
    // and becomes 20 * 5 / 2 = 50.
    return QPoint(cw * (2 * (point.x() / cw) + 1) / 2, ch * (2 * (point.y() / ch) + 1) / 2);
}

std::optional<QPoint> SwatchesColorSelectPlane::FindPointWithColor(const QColor& color) const
{
    const QSize cell = CellSize();
    if (cell.isEmpty())
        return std::nullopt;
    const QImage image = pixmap(Qt::ReturnByValue).toImage();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const QPoint centre((2 * column + 1) * cell.width() / 2, (2 * row + 1) * cell.height() / 2);
            // The match is exact, alpha included, and the first hit in row order wins when a
            // colour occurs twice.
            if (image.valid(centre) && image.pixelColor(centre) == color)
                return centre;
        }
    }
    return std::nullopt;
}

}  // namespace Tirvane
}  // namespace Zelbor
