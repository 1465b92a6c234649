#include <TirvaneCollage/UI/CollageDelegate.h>

#include "DrawingHelper.h"

#include <QAbstractItemView>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

CollageDelegate::CollageDelegate(QAbstractItemView& view, QObject* parent)
    : GalleryDelegate(view, parent), m_helper(std::make_unique<DrawingHelper>())
{
}

CollageDelegate::~CollageDelegate() = default;

void CollageDelegate::DrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index, const QPoint& cursor) const
{
    m_helper->DrawElem(painter, option, index, cursor);
}

QSize CollageDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return m_helper->GetItemSize(PreviewSize(index));
}

int CollageDelegate::HitButton(const QStyleOptionViewItem& option, const QPoint& point, bool pressed)
{
    return m_helper->UpdatePressedState(option, point, pressed);
}

void CollageDelegate::Pressed(const QModelIndex&)
{
    m_helper->lastCurrent = m_view.currentIndex();
}

void CollageDelegate::Released(const QModelIndex& index, const QStyleOptionViewItem& option,
                               const QPoint& point)
{
    if (!m_helper->UpdatePressedState(option, point, false)) {
        emit itemClicked(index);
    } else {
        if (index != m_helper->lastCurrent)
            emit itemClicked(index);
        emit settingsClicked();
    }
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
