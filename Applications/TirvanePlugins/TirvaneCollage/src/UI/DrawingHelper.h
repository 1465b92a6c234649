#pragma once

#include <TirvaneUtil/UI/Gallery/GalleryCellHelper.h>

#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

class QPainter;
class QStyleOptionViewItem;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// Paints one cell of the layout gallery and hit-tests its settings button, remembering whether that
// button is held down.
class DrawingHelper : public GalleryCellHelper
{
public:
    // The settings button's rectangle inside a cell.
    static QRect SettingsRect(const QRect& cell);

    // The preview in the mode the cell's state asks for; on a selected cell, the settings button.
    void DrawElem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                  const QPoint& cursor) const override;
    // Whether the point is on the settings button; it is held down while pressed is set and the point on it.
    int UpdatePressedState(const QStyleOptionViewItem& option, const QPoint& point, bool pressed) override;
    QSize GetItemSize(const QSize& size) const { return size; }

    // The view's current index when the left button went down.
    QModelIndex lastCurrent;

private:
    std::int32_t m_pressed = 0;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
