/*
 * Turns presses and releases on gallery rows into item clicks and settings clicks. Pressed stores
 * the view's current index in the drawing helper, and Released compares the released row with it.
 */
#include <TirvaneCollage/UI/CollageDelegate.h>

#include "DrawingHelper.h"

#include <QAbstractItemView>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

CollageDelegate::CollageDelegate(QAbstractItemView& view, QObject* parent)
    : GalleryDelegate(view, parent, std::make_unique<DrawingHelper>())
{
}

QSize CollageDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return CellHelper<DrawingHelper>().GetItemSize(PreviewSize(index));
}

void CollageDelegate::Pressed(const QModelIndex&)
{
    CellHelper<DrawingHelper>().lastCurrent = m_view.currentIndex();
}

void CollageDelegate::Released(const QModelIndex& index, const QStyleOptionViewItem& option,
                               const QPoint& point)
{
    DrawingHelper& helper = CellHelper<DrawingHelper>();
    if (!helper.UpdatePressedState(option, point, false)) {
        emit itemClicked(index);
    } else {
        // If row 2 was current at the press and the settings part of row 5 is released,
        // itemClicked for row 5 goes out before settingsClicked; on row 2 only settingsClicked is
        // sent.
        if (index != helper.lastCurrent)
            emit itemClicked(index);
        emit settingsClicked();
    }
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
