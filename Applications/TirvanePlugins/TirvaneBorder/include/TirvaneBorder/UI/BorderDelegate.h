#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>

#include <QModelIndex>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class DrawingHelper;

// Paints the border gallery's cells as their preview pictures; the selected cell is taller and carries
// settings, apply and cancel buttons, whose apply and cancel areas show tool tips. Tells which cell or
// button the left mouse button clicked: a release on another cell than the press reports that cell.
class TIRVANEBORDER_EXPORT BorderDelegate : public GalleryDelegate
{
    Q_OBJECT

public:
    BorderDelegate(QAbstractItemView& view, QObject* parent = nullptr);
    ~BorderDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void settingsClicked();
    void applyClicked();
    void cancelClicked();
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

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
