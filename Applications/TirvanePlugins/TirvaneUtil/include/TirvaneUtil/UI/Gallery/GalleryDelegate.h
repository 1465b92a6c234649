#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/Gallery/GalleryCellHelper.h>

#include <QIcon>
#include <QStyledItemDelegate>

#include <memory>

class QAbstractItemView;

namespace Zelbor {
namespace Tirvane {

// The base of the preset galleries' delegates: it watches the view it serves, swallowing the keys sent to
// it (the keyboard never moves a gallery's selection) and repainting the viewport on hover moves, so that
// hover pictures follow the cursor. The side's cell helper, which the delegate owns, paints a cell's
// preview and its buttons. Only the left mouse button acts on a cell: its press holds the helper's button
// under it down and tells the side (Pressed), its release tells the side (Released), a move follows the
// button held; the view is repainted after each. Other buttons' presses and releases are taken and do
// nothing.
class TIRVANEUTIL_EXPORT GalleryDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GalleryDelegate(QAbstractItemView& view, QObject* parent, std::unique_ptr<GalleryCellHelper> helper);
    ~GalleryDelegate() override;

    bool eventFilter(QObject* object, QEvent* event) override;
    // The cell as QStyledItemDelegate paints it, then the side's picture and buttons (DrawCell).
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The mouse cursor in the view's viewport.
    QPoint GetCursorPos() const;

    // The icon mode of a cell: disabled, selected, hovered (Active) or Normal.
    static QIcon::Mode IconMode(const QStyleOptionViewItem& option, const QPoint& cursor);
    // The row's picture (the model's preview role) in the cell's icon mode, at the cell's top-left corner.
    static void DrawPreview(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                            const QPoint& cursor);
    // A button picture of the pattern (one placeholder for "normal", "hover", "pressed" or "disabled")
    // scaled into its rectangle.
    static void DrawButton(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                           const QString& pattern, bool pressed, const QPoint& cursor);
    // The size a row's preview is shown at (the model's preview size role).
    static QSize PreviewSize(const QModelIndex& index);

signals:
    // The selected cell's settings button clicked; a cell clicked.
    void settingsClicked();
    void itemClicked(QModelIndex index);

protected:
    void RepaintView();
    // The option with the cell's own rectangle: a list view stretches its rows to the viewport's width,
    // while a cell, its highlight and its buttons keep the width of its size hint from the left.
    QStyleOptionViewItem CellOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The side's helper, as the side made it.
    template <class Helper>
    Helper& CellHelper() const
    {
        return static_cast<Helper&>(*m_helper);
    }

    virtual void Pressed(const QModelIndex& index) = 0;
    virtual void Released(const QModelIndex& index, const QStyleOptionViewItem& option,
                          const QPoint& point) = 0;

    QAbstractItemView& m_view;

private:
    std::unique_ptr<GalleryCellHelper> m_helper;
};

}  // namespace Tirvane
}  // namespace Zelbor
