#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <QStyledItemDelegate>

#include <map>
#include <memory>
#include <set>

class QListView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

class CustomDownloadableResource;

// Keeps a filter tile open for every visible row of the gallery view and none for the others, refreshes
// the tiles from the filters model and turns a tile's last action into the model request it stands for.
class TIRVANEEFFECTS_EXPORT EffectsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit EffectsDelegate(QListView& view, QObject* parent = nullptr);
    ~EffectsDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The rows that have a tile now.
    const std::set<int>& GetOpenRows() const { return m_openRows; }
    // The number of texture resources made so far.
    std::size_t GetResourceCount() const { return m_resources.size(); }

public slots:
    void OnEditingFinish();

private:
    // The rows the viewport shows, first and last; -1 when none.
    std::pair<int, int> VisibleRows() const;

    QListView& m_view;
    mutable std::set<int> m_openRows;
    mutable std::map<QString, std::unique_ptr<CustomDownloadableResource>> m_resources;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
