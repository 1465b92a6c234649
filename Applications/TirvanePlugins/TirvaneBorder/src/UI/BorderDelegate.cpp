/*
 * Turns presses, releases and tool tip requests on gallery cells into signals, and sizes the cells
 * for the view. Geometry and button state live in the DrawingHelper that is handed to the base
 * class and fetched again through CellHelper. A press stores its cell and the view's current index
 * there, and the release reads both to choose the signals, so Pressed has to come before Released.
 */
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
    : GalleryDelegate(view, parent, std::make_unique<DrawingHelper>())
{
}

QSize BorderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The selection model is null until the view has a model, hence the test before its use.
    const bool selected =
        m_view.selectionModel() && m_view.selectionModel()->selectedIndexes().contains(index);
    const bool last = index.model() && index.row() + 1 == index.model()->rowCount(QModelIndex());
    return CellHelper<DrawingHelper>().GetItemSize(PreviewSize(index), last, selected);
}

void BorderDelegate::Pressed(const QModelIndex& index)
{
    DrawingHelper& helper = CellHelper<DrawingHelper>();
    helper.pressedIndex = index;
    helper.previousCurrent = m_view.currentIndex();
}

void BorderDelegate::Released(const QModelIndex& index, const QStyleOptionViewItem& option,
                              const QPoint& point)
{
    DrawingHelper& helper = CellHelper<DrawingHelper>();
    // A press that ends on another cell counts as a click on the cell of the release, and no
    // button fires.
    if (index != helper.pressedIndex) {
        emit itemClicked(index);
    } else {
        switch (helper.UpdatePressedState(option, point, false)) {
            case DrawingHelper::Settings:
                // A cell that was not current before the press is reported as clicked first, so
                // its preset is announced before settingsClicked.
                if (index != helper.previousCurrent)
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
    // A plain QModelIndex does not follow model changes, so it is not kept beyond the click.
    helper.pressedIndex = QModelIndex();
}

bool BorderDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (index.isValid() && event->type() == QEvent::ToolTip &&
        CellHelper<DrawingHelper>().ShowTooltip(CellOption(option, index), GetCursorPos(), this))
        return true;
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
