/*
 * Draws the cells of a gallery view and routes mouse input to them. Painting and input both narrow
 * the cell with CellOption first, so what is drawn and what reacts to a click cover the same area.
 * The helper draws the content and tracks the pressed state, while Pressed and Released receive
 * the clicks. The static functions are drawing tools that pick a picture by state and cursor
 * position.
 */
#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>
#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <QAbstractItemView>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace Zelbor {
namespace Tirvane {

GalleryDelegate::GalleryDelegate(QAbstractItemView& view, QObject* parent,
                                 std::unique_ptr<GalleryCellHelper> helper)
    : QStyledItemDelegate(parent), m_view(view), m_helper(std::move(helper))
{
    // The view is kept by reference and used in later calls, so it has to outlive any use of the
    // delegate.
    m_view.installEventFilter(this);
}

GalleryDelegate::~GalleryDelegate() = default;

bool GalleryDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (object != &m_view)
        return false;
    switch (event->type()) {
        // Returning true stops key events before the view sees them, so the keyboard cannot move
        // the selection while the view has focus.
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        case QEvent::HoverMove:
            // The hover look depends on the cursor position at paint time, so each move needs a
            // repaint. The event itself is passed on.
            RepaintView();
            return false;
        default:
            return false;
    }
}

void GalleryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const QStyleOptionViewItem cell = CellOption(option, index);
    // The base class paints first, so the helper's drawing lies on top of the standard background
    // and selection.
    QStyledItemDelegate::paint(painter, cell, index);
    m_helper->DrawElem(painter, cell, index, GetCursorPos());
}

// A view may give a cell more width than its size hint. With a hint of 150 and a cell of 200 the
// width becomes 150; a hint of zero or less, or one wider than the cell, changes nothing.
QStyleOptionViewItem GalleryDelegate::CellOption(const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    const int width = sizeHint(option, index).width();
    if (width > 0 && width < cell.rect.width())
        cell.rect.setWidth(width);
    return cell;
}

bool GalleryDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    const QStyleOptionViewItem cell = CellOption(option, index);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons are reported as handled, which also keeps them from the base class.
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (type == QEvent::MouseButtonPress) {
            // A press repaints only when the helper reports a change, whereas a release or a move
            // repaints in any case.
            if (m_helper->UpdatePressedState(cell, mouse->pos(), true))
                RepaintView();
            Pressed(index);
        } else {
            Released(index, cell, mouse->pos());
            RepaintView();
        }
    } else if (type == QEvent::MouseMove) {
        m_helper->UpdatePressedState(cell, static_cast<QMouseEvent*>(event)->pos(), true);
        RepaintView();
    }
    return QStyledItemDelegate::editorEvent(event, model, cell, index);
}

QPoint GalleryDelegate::GetCursorPos() const
{
    // Cell rectangles are in viewport coordinates, so the global cursor position has to be
    // converted before the two can be compared.
    return m_view.viewport()->mapFromGlobal(QCursor::pos());
}

// Disabled comes before selected, and selected before hover, so a selected cell looks the same
// with or without the cursor on it.
QIcon::Mode GalleryDelegate::IconMode(const QStyleOptionViewItem& option, const QPoint& cursor)
{
    if (!(option.state & QStyle::State_Enabled))
        return QIcon::Disabled;
    if (option.state & QStyle::State_Selected)
        return QIcon::Selected;
    return option.rect.contains(cursor) ? QIcon::Active : QIcon::Normal;
}

void GalleryDelegate::DrawPreview(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index, const QPoint& cursor)
{
    const QIcon icon = index.data(PresetGalleryModel::PreviewRole).value<QIcon>();
    if (icon.isNull())
        return;
    // The icon may return a pixmap smaller than requested. It is drawn from the top left corner at
    // its own size, not stretched.
    const QPixmap preview = icon.pixmap(option.rect.size(), IconMode(option, cursor), QIcon::Off);
    if (!preview.isNull())
        painter->drawPixmap(option.rect.topLeft(), preview);
}

void GalleryDelegate::DrawButton(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                 const QString& pattern, bool pressed, const QPoint& cursor)
{
    // The state name replaces the %1 in the pattern: "button_%1.png" becomes "button_hover.png"
    // under the cursor. Disabled wins over pressed, and pressed over hover. A picture that cannot
    // be loaded draws nothing.
    QString state = QStringLiteral("normal");
    if (!(option.state & QStyle::State_Enabled))
        state = QStringLiteral("disabled");
    else if (pressed)
        state = QStringLiteral("pressed");
    else if (rect.contains(cursor))
        state = QStringLiteral("hover");
    const QPixmap picture(pattern.arg(state));
    if (!picture.isNull())
        painter->drawPixmap(rect, picture, picture.rect());
}

QSize GalleryDelegate::PreviewSize(const QModelIndex& index)
{
    return index.data(PresetGalleryModel::PreviewSizeRole).toSize();
}

void GalleryDelegate::RepaintView()
{
    // Item views paint on their viewport, so that is the widget to update. The call only schedules
    // a repaint, and several in a row can be merged into one.
    m_view.viewport()->update();
}

}  // namespace Tirvane
}  // namespace Zelbor
