/*
 * Lays out, paints and hit-tests the Settings, Apply and Cancel buttons of a gallery cell. The
 * rect functions are the one source of geometry: painting, clicks and tool tips all use them, so
 * moving a button there moves it for all three. The held button stored by UpdatePressedState
 * decides how DrawElem paints the buttons of a selected cell.
 */
#include "DrawingHelper.h"

#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>

#include <QCursor>
#include <QObject>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolTip>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

const QString SETTINGS_BUTTON_PATH = QStringLiteral(":/TirvaneUI/Background/settings/%1.png");
const QString APPLY_BUTTON_PATH = QStringLiteral(":/TirvaneBorder/Background/apply/%1.png");
const QString CANCEL_BUTTON_PATH = QStringLiteral(":/TirvaneBorder/Background/cancel/%1.png");
constexpr int TOOLTIP_MS = 3000;
constexpr int SELECTED_EXTRA = 38;
constexpr int GAP = 12;

void ShowFor(const QString& text, QObject* owner)
{
    // The owner is the context of the timer: if it is destroyed within the 3000 ms, the callback
    // is dropped. Showing an empty text hides the tip.
    QToolTip::showText(QCursor::pos(), text);
    QTimer::singleShot(TOOLTIP_MS, owner, [] { QToolTip::showText(QPoint(), QString()); });
}

}  // namespace

QRect DrawingHelper::SettingsRect(const QRect& cell)
{
    // A QRect made from two points includes both corners, so this is 25 by 25 pixels. In a cell
    // 210 wide at x 0, right() is 209 and the button spans columns 167 to 191.
    return QRect(QPoint(cell.right() - 42, cell.top() + 12), QPoint(cell.right() - 18, cell.top() + 36));
}

QRect DrawingHelper::ApplyRect(const QRect& cell)
{
    // Measured from the bottom edge: a preview 140 high gives a selected cell of 178, bottom() is
    // 177, and the button takes rows 145 to 170, below the preview.
    return QRect(QPoint(cell.left(), cell.bottom() - 32), QPoint(cell.left() + 101, cell.bottom() - 7));
}

QRect DrawingHelper::CancelRect(const QRect& cell)
{
    return QRect(QPoint(cell.right() - 108, cell.bottom() - 32), QPoint(cell.right() - 7, cell.bottom() - 7));
}

void DrawingHelper::DrawElem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                             const QPoint& cursor) const
{
    painter->save();
    GalleryDelegate::DrawPreview(painter, option, index, cursor);
    if (option.state & QStyle::State_Selected) {
        const QRect& cell = option.rect;
        GalleryDelegate::DrawButton(painter, option, SettingsRect(cell), SETTINGS_BUTTON_PATH,
                                    m_pressedButton == Settings, cursor);
        GalleryDelegate::DrawButton(painter, option, ApplyRect(cell), APPLY_BUTTON_PATH,
                                    m_pressedButton == Apply, cursor);
        GalleryDelegate::DrawButton(painter, option, CancelRect(cell), CANCEL_BUTTON_PATH,
                                    m_pressedButton == Cancel, cursor);
    }
    painter->restore();
}

int DrawingHelper::UpdatePressedState(const QStyleOptionViewItem& option, const QPoint& point, bool pressed)
{
    const QRect& cell = option.rect;
    const std::pair<Buttons, QRect> buttons[] = {
        {Settings, SettingsRect(cell)}, {Apply, ApplyRect(cell)}, {Cancel, CancelRect(cell)}};
    for (const auto& button : buttons) {
        if (button.second.contains(point)) {
            // A release clears the held button but still returns the one under the point, which
            // BorderDelegate::Released acts on.
            m_pressedButton = pressed ? button.first : 0;
            return button.first;
        }
    }
    m_pressedButton = 0;
    return 0;
}

QSize DrawingHelper::GetItemSize(const QSize& size, bool last, bool selected) const
{
    // Selected wins over last. A preview 140 high gives 178 when selected, 140 when last and 152
    // otherwise.
    const int extra = selected ? SELECTED_EXTRA : last ? 0 : GAP;
    return QSize(size.width(), size.height() + extra);
}

bool DrawingHelper::ShowTooltip(const QStyleOptionViewItem& option, const QPoint& point, QObject* owner)
{
    if (ApplyRect(option.rect).contains(point)) {
        ShowFor(QObject::tr("Apply"), owner);
        return true;
    }
    if (CancelRect(option.rect).contains(point)) {
        ShowFor(QObject::tr("Cancel"), owner);
        return true;
    }
    QToolTip::showText(QPoint(), QString());
    return false;
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
