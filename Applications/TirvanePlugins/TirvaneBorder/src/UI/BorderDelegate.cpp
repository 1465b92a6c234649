#include <TirvaneBorder/UI/BorderDelegate.h>

#include "DrawingHelper.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

BorderDelegate::BorderDelegate(QAbstractItemView& view, QObject* parent)
    : GalleryDelegate(view, parent), m_helper(std::make_unique<DrawingHelper>())
{
}

BorderDelegate::~BorderDelegate() = default;

void BorderDelegate::DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                              const QPoint& cursor) const
{
    m_helper->DrawElem(painter, option, index, cursor);
}

QSize BorderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const bool selected =
        m_view.selectionModel() && m_view.selectionModel()->selectedIndexes().contains(index);
    const bool last = index.model() && index.row() + 1 == index.model()->rowCount(QModelIndex());
    return m_helper->GetItemSize(PreviewSize(index), last, selected);
}

int BorderDelegate::HitButton(const QStyleOptionViewItem& option, const QPoint& point, bool pressed)
{
    return m_helper->UpdatePressedState(option, point, pressed);
}

void BorderDelegate::Pressed(const QModelIndex& index)
{
    m_helper->pressedIndex = index;
    m_helper->previousCurrent = m_view.currentIndex();
}

void BorderDelegate::Released(const QModelIndex& index, const QStyleOptionViewItem& option,
                              const QPoint& point)
{
    if (index != m_helper->pressedIndex) {
        emit itemClicked(index);
    } else {
        switch (m_helper->UpdatePressedState(option, point, false)) {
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
}

bool BorderDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (index.isValid() && event->type() == QEvent::ToolTip &&
        m_helper->ShowTooltip(CellOption(option, index), GetCursorPos(), this))
        return true;
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
