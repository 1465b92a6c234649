#include <TirvaneCollage/UI/CollageDelegate.h>

#include "DrawingHelper.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

CollageDelegate::CollageDelegate(QAbstractItemView& view, QObject* parent)
    : GalleryDelegate(view, parent), m_helper(std::make_unique<DrawingHelper>())
{
}

CollageDelegate::~CollageDelegate() = default;

void CollageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    m_helper->DrawElem(painter, option, index, GetCursorPos());
}

QSize CollageDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return m_helper->GetItemSize(PreviewSize(index));
}

bool CollageDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (type == QEvent::MouseButtonPress) {
            if (m_helper->UpdatePressedState(option, mouse->pos(), true))
                RepaintView();
            m_helper->lastCurrent = m_view.currentIndex();
        } else {
            if (!m_helper->UpdatePressedState(option, mouse->pos(), false)) {
                emit itemClicked(index);
            } else {
                if (index != m_helper->lastCurrent)
                    emit itemClicked(index);
                emit settingsClicked();
            }
            RepaintView();
        }
    } else if (type == QEvent::MouseMove) {
        m_helper->UpdatePressedState(option, static_cast<QMouseEvent*>(event)->pos(), true);
        RepaintView();
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
