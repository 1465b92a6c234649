#pragma once

#include <TirvaneUtil/UI/ColorPicker/BaseColorSelectPlane.h>

namespace Zelbor {
namespace Tirvane {

// A colour plane over a picture of equal swatch cells, columns by rows: a click snaps to the centre of
// the cell under it. Until the grid is given (or when it has no cells) a click selects nothing.
class TIRVANEUTIL_EXPORT SwatchesColorSelectPlane : public BaseColorSelectPlane
{
    Q_OBJECT

public:
    explicit SwatchesColorSelectPlane(QWidget* parent = nullptr);

    void SetCountSwatches(int columns, int rows);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QPoint PosClickToPosSelection(const QPoint& point) const override;
    // The first cell centre, row by row and left to right, whose pixel equals the colour exactly.
    std::optional<QPoint> FindPointWithColor(const QColor& color) const override;

private:
    // The cell size; empty when no cell can be mapped.
    QSize CellSize() const;

    int m_columns = 0;
    int m_rows = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
