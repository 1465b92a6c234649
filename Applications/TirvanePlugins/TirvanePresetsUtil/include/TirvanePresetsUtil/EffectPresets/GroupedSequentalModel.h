#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// A two-level tree model: top rows are groups, their children the group's items.
template <class GroupData, class Item>
class GroupedSequentalModel : public QAbstractItemModel
{
public:
    struct GroupInfo
    {
        std::vector<Item> items;
        GroupData data;
    };

    using QAbstractItemModel::QAbstractItemModel;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (row < 0 || column < 0)
            return QModelIndex();
        if (!parent.isValid()) {
            if (static_cast<std::size_t>(row) >= m_groups.size())
                return QModelIndex();
            return createIndex(row, column, quintptr(0));
        }
        const GroupInfo* group = GroupOf(parent);
        if (group == nullptr || parent.column() != 0 || static_cast<std::size_t>(row) >= group->items.size())
            return QModelIndex();
        return createIndex(row, column, quintptr(parent.row()) + 1);
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid() || child.internalId() == 0)
            return QModelIndex();
        return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (!parent.isValid())
            return static_cast<int>(m_groups.size());
        const GroupInfo* group = GroupOf(parent);
        return group != nullptr ? static_cast<int>(group->items.size()) : 0;
    }

    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }

    // An index of an item (a child of a group).
    bool IsSingleElement(const QModelIndex& index) const
    {
        return index.isValid() && index.parent().isValid() && !index.parent().parent().isValid();
    }

    // The index of the first slot holding item; invalid for none.
    QPersistentModelIndex indexForItem(const Item& item) const
    {
        if (!item)
            return QPersistentModelIndex();
        for (std::size_t g = 0; g < m_groups.size(); ++g) {
            const std::vector<Item>& items = m_groups[g].items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i] == item)
                    return QPersistentModelIndex(
                        index(static_cast<int>(i), 0, index(static_cast<int>(g), 0, QModelIndex())));
            }
        }
        return QPersistentModelIndex();
    }

protected:
    // The group record a group index names; null for other indexes. (An index knows its group by row, so
    // indexes stay good while the lists grow.)
    const GroupInfo* GroupOf(const QModelIndex& index) const
    {
        if (!index.isValid() || index.model() != this || index.internalId() != 0 ||
            static_cast<std::size_t>(index.row()) >= m_groups.size())
            return nullptr;
        return &m_groups[static_cast<std::size_t>(index.row())];
    }
    GroupInfo* GroupOf(const QModelIndex& index)
    {
        return const_cast<GroupInfo*>(static_cast<const GroupedSequentalModel*>(this)->GroupOf(index));
    }
    // The item an item index names; null for other indexes.
    const Item* ItemOf(const QModelIndex& index) const
    {
        if (!index.isValid() || index.model() != this || index.internalId() == 0)
            return nullptr;
        const std::size_t g = static_cast<std::size_t>(index.internalId() - 1);
        if (g >= m_groups.size() || static_cast<std::size_t>(index.row()) >= m_groups[g].items.size())
            return nullptr;
        return &m_groups[g].items[static_cast<std::size_t>(index.row())];
    }
    // The group holding an item index's item; null for other indexes.
    GroupInfo* GroupOfItem(const QModelIndex& index)
    {
        return ItemOf(index) != nullptr ? &m_groups[static_cast<std::size_t>(index.internalId() - 1)]
                                        : nullptr;
    }

    std::vector<GroupInfo> m_groups;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
