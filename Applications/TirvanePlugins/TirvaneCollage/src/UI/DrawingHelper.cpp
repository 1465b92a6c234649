/*
 * Draws a gallery cell as a preview with, on a selected cell, a settings button on top. Painting
 * and hit-testing use the same rectangle and share one pressed flag, which UpdatePressedState sets
 * and the next DrawElem reads.
 */
#include "DrawingHelper.h"

#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>

#include <QPainter>
#include <QStyleOptionViewItem>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

const QString SETTINGS_BUTTON_PATH = QStringLiteral(":/TirvaneUI/Background/settings/%1.png");

}  // namespace

// A QRect made from two points includes both corners, so the button is 25 by 25 pixels: a 102 by
// 102 cell at (10, 20) has right() 111 and gives (81, 26) to (105, 50).
QRect DrawingHelper::SettingsRect(const QRect& cell)
{
    return QRect(QPoint(cell.right() - 30, cell.top() + 6), QPoint(cell.right() - 6, cell.top() + 30));
}

void DrawingHelper::DrawElem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                             const QPoint& cursor) const
{
    painter->save();
    GalleryDelegate::DrawPreview(painter, option, index, cursor);
    if (option.state & QStyle::State_Selected) {
        painter->save();
        GalleryDelegate::DrawButton(painter, option, SettingsRect(option.rect), SETTINGS_BUTTON_PATH,
                                    m_pressed == 1, cursor);
        painter->restore();
    }
    painter->restore();
}

// The selection is not looked at, so the button's place answers on an unselected cell too.
// Releasing, or moving off the button, clears the flag.
int DrawingHelper::UpdatePressedState(const QStyleOptionViewItem& option, const QPoint& point, bool pressed)
{
    const bool inside = SettingsRect(option.rect).contains(point);
    m_pressed = pressed && inside ? 1 : 0;
    return inside ? 1 : 0;
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
