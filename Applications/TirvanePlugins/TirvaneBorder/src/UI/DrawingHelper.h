#pragma once

#include <TirvaneUtil/UI/Gallery/GalleryCellHelper.h>

#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

class QObject;
class QPainter;
class QStyleOptionViewItem;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// Paints one cell of the border gallery with the selected cell's buttons, hit-tests the buttons
// (remembering the one held down) and shows their tool tips.
class DrawingHelper : public GalleryCellHelper
{
public:
    enum Buttons : std::int32_t
    {
        Settings = 1,
        Apply = 2,
        Cancel = 3,
    };

    static QRect SettingsRect(const QRect& cell);
    static QRect ApplyRect(const QRect& cell);
    static QRect CancelRect(const QRect& cell);

    void DrawElem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                  const QPoint& cursor) const override;
    // The button under the point (0 for none); it is held down while pressed is set.
    int UpdatePressedState(const QStyleOptionViewItem& option, const QPoint& point, bool pressed) override;
    // The preview size with the room under it: the buttons' band on the selected cell, the gap between
    // cells on the others but the last.
    QSize GetItemSize(const QSize& size, bool last, bool selected) const;
    // Shows "Apply" or "Cancel" for 3000 ms over those areas, hides the tip elsewhere; whether it showed.
    bool ShowTooltip(const QStyleOptionViewItem& option, const QPoint& point, QObject* owner);

    // The cell the left button went down on, and the view's current index then.
    QModelIndex pressedIndex;
    QModelIndex previousCurrent;

private:
    std::int32_t m_pressedButton = 0;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
