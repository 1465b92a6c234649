#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QStyledItemDelegate>

namespace Zelbor {
namespace Tirvane {

// Paints the save dialog's format list: each format as "name (extensions)" in white, the separator as a
// white line across the row.
class TIRVANEUI_EXPORT FormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The role of the format's extensions, joined by ";".
    static constexpr int EXTENSIONS_ROLE = Qt::UserRole + 2;

    explicit FormatDelegate(QObject* parent = nullptr);

    static QString GetDisplayText(const QString& name, const QString& extensions);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace Tirvane
}  // namespace Zelbor
