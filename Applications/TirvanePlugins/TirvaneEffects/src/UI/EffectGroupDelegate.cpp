/*
 * Draws each filter group as a picture with its name over the lower part, and sizes the items from
 * the view's width so that they form a grid.
 */
#include <TirvaneEffects/UI/EffectGroupDelegate.h>

#include <QIcon>
#include <QListView>
#include <QPainter>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

EffectGroupDelegate::EffectGroupDelegate(QListView& view, QObject* parent)
    : QStyledItemDelegate(parent), m_view(view)
{
}

EffectGroupDelegate::~EffectGroupDelegate() = default;

void EffectGroupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    const QRect rect = option.rect;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // Hovering picks the icon's active form, which can differ from the normal one. The result may
    // be smaller than the item, so the text area below follows the pixmap's height: for 68 pixels
    // it spans offsets 40 to 67.
    const QPixmap pixmap = icon.pixmap(
        rect.size(), option.state & QStyle::State_MouseOver ? QIcon::Active : QIcon::Normal, QIcon::Off);
    painter->drawPixmap(rect.topLeft(), pixmap);
    const QRect textRect(QPoint(rect.left(), rect.top() + 40),
                         QPoint(rect.right(), rect.top() + pixmap.height() - 1));
    painter->drawText(textRect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize EffectGroupDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // A view 500 wide gives 4 columns: rows 0 to 2 are 126 wide and row 3 is 120. Of 8 items, the
    // last 4 are 68 high, the others 92. The minimum of 1 prevents a remainder by zero in a narrow
    // view.
    const int columns = std::max(1, m_view.width() / 120);
    const int rows = index.model() ? index.model()->rowCount() : 0;
    const int width = (index.row() + 1) % columns == 0 ? 120 : 126;
    const int height = index.row() >= rows - columns ? 68 : 92;
    return QSize(width, height);
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
