#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>

#include <QModelIndex>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// Paints the layout gallery's cells as their preview pictures, with a settings button on the selected
// cell, and tells which cell or button the left mouse button clicked. A click on the settings button of
// a cell that was not current reports the cell first, then the settings.
class TIRVANECOLLAGE_EXPORT CollageDelegate : public GalleryDelegate
{
    Q_OBJECT

public:
    CollageDelegate(QAbstractItemView& view, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void Pressed(const QModelIndex& index) override;
    void Released(const QModelIndex& index, const QStyleOptionViewItem& option, const QPoint& point) override;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
