#include <TirvaneUI/UI/Dialogs/FormatDelegate.h>

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace Zelbor {
namespace Tirvane {

FormatDelegate::FormatDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString FormatDelegate::GetDisplayText(const QString& name, const QString& extensions)
{
    return QStringLiteral("%1 (%2)").arg(name, extensions);
}

void FormatDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    // The standard painting without its text: the row's own text is drawn below.
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    painter->save();
    // The theme's text colours, so the names read on a light list as on a dark one.
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect& rect = option.rect;
    if (!(index.flags() & Qt::ItemIsSelectable)) {
        const int middle = rect.top() + (rect.bottom() - rect.top() + 1) / 2;
        painter->drawLine(rect.left(), middle, rect.right() + 1, middle);
    } else {
        painter->drawText(
            rect.translated(5, 0), Qt::AlignLeft | Qt::AlignVCenter,
            GetDisplayText(index.data(Qt::DisplayRole).toString(), index.data(EXTENSIONS_ROLE).toString()));
    }
    painter->restore();
}

}  // namespace Tirvane
}  // namespace Zelbor
