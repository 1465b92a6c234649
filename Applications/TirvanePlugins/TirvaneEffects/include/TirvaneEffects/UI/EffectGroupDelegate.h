#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <QStyledItemDelegate>

class QListView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// Draws a group of the group chooser's list as its large picture with its name, in a grid of 120-pixel
// columns.
class TIRVANEEFFECTS_EXPORT EffectGroupDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit EffectGroupDelegate(QListView& view, QObject* parent = nullptr);
    ~EffectGroupDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // At least one column, also in a list narrower than one.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QListView& m_view;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
