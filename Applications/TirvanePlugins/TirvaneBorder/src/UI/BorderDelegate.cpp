#include <TirvaneBorder/UI/BorderDelegate.h>

#include "DrawingHelper.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

BorderDelegate::BorderDelegate(QAbstractItemView& view, QObject* parent)
    : GalleryDelegate(view, parent), m_helper(std::make_unique<DrawingHelper>())
{
}

BorderDelegate::~BorderDelegate() = default;

void BorderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    m_helper->DrawElem(painter, option, index, GetCursorPos());
}

QSize BorderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const bool selected =
        m_view.selectionModel() && m_view.selectionModel()->selectedIndexes().contains(index);
    const bool last = index.model() && index.row() + 1 == index.model()->rowCount(QModelIndex());
    return m_helper->GetItemSize(PreviewSize(index), last, selected);
}

bool BorderDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (type == QEvent::MouseButtonPress) {
            if (m_helper->UpdatePressedState(option, mouse->pos(), true))
                RepaintView();
            m_helper->pressedIndex = index;
            m_helper->previousCurrent = m_view.currentIndex();
        } else {
            if (index != m_helper->pressedIndex) {
                emit itemClicked(index);
            } else {
                switch (m_helper->UpdatePressedState(option, mouse->pos(), false)) {
                    case DrawingHelper::Settings:
                        if (index != m_helper->previousCurrent)
                            emit itemClicked(index);
                        emit settingsClicked();
                        break;
                    case DrawingHelper::Apply:
                        emit applyClicked();
                        break;
                    case DrawingHelper::Cancel:
                        emit cancelClicked();
                        break;
                    default:
                        emit itemClicked(index);
                        break;
                }
            }
            m_helper->pressedIndex = QModelIndex();
            RepaintView();
        }
    } else if (type == QEvent::MouseMove) {
        m_helper->UpdatePressedState(option, static_cast<QMouseEvent*>(event)->pos(), true);
        RepaintView();
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool BorderDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (index.isValid() && event->type() == QEvent::ToolTip &&
        m_helper->ShowTooltip(option, GetCursorPos(), this))
        return true;
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
