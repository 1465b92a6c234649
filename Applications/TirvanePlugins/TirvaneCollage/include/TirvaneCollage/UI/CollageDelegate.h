#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>

#include <QModelIndex>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class DrawingHelper;

// Paints the layout gallery's cells as their preview pictures, with a settings button on the selected
// cell, and tells which cell or button the left mouse button clicked. A click on the settings button of
// a cell that was not current reports the cell first, then the settings.
class TIRVANECOLLAGE_EXPORT CollageDelegate : public GalleryDelegate
{
    Q_OBJECT

public:
    CollageDelegate(QAbstractItemView& view, QObject* parent = nullptr);
    ~CollageDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void settingsClicked();
    void itemClicked(QModelIndex index);

protected:
    void DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                  const QPoint& cursor) const override;
    int HitButton(const QStyleOptionViewItem& option, const QPoint& point, bool pressed) override;
    void Pressed(const QModelIndex& index) override;
    void Released(const QModelIndex& index, const QStyleOptionViewItem& option, const QPoint& point) override;

private:
    std::unique_ptr<DrawingHelper> m_helper;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
