#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>

#include <QModelIndex>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// Paints the border gallery's cells as their preview pictures; the selected cell is taller and carries
// settings, apply and cancel buttons, whose apply and cancel areas show tool tips. Tells which cell or
// button the left mouse button clicked: a release on another cell than the press reports that cell.
class TIRVANEBORDER_EXPORT BorderDelegate : public GalleryDelegate
{
    Q_OBJECT

public:
    BorderDelegate(QAbstractItemView& view, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void applyClicked();
    void cancelClicked();

protected:
    void Pressed(const QModelIndex& index) override;
    void Released(const QModelIndex& index, const QStyleOptionViewItem& option, const QPoint& point) override;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
