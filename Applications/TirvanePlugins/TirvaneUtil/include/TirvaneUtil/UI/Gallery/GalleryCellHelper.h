#pragma once

class QModelIndex;
class QPainter;
class QPoint;
class QStyleOptionViewItem;

namespace Zelbor {
namespace Tirvane {

// What a gallery delegate asks of its side's drawing helper: paint one cell and hit-test its buttons.
class GalleryCellHelper
{
public:
    virtual ~GalleryCellHelper() = default;

    // Paints the cell with the cursor at the given place of the viewport.
    virtual void DrawElem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                          const QPoint& cursor) const = 0;
    // The cell's button under the point, 0 for none; it is held down while pressed is set.
    virtual int UpdatePressedState(const QStyleOptionViewItem& option, const QPoint& point, bool pressed) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
