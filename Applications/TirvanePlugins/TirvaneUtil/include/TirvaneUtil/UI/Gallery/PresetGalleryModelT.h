#pragma once

#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <EditCore/Shapes/ShapeInfoBase.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// A gallery of one side's presets: ItemModel objects (seen as IItemModel, whose GetInfoProvider and
// GetControlsProvider travel in the roles' QVariants) and the pictures Provider draws of their preview
// records. The provider must outlive the model.
template <class IItemModel, class ItemModel, class Provider>
class PresetGalleryModelT : public PresetGalleryModel
{
public:
    PresetGalleryModelT(const Provider& provider, QObject* parent)
        : PresetGalleryModel(parent), provider(provider)
    {
    }

    // The preset of a row; null outside the list.
    IItemModel* GetItem(int row) const
    {
        return row >= 0 && row < ItemCount() ? items[static_cast<std::size_t>(row)].get() : nullptr;
    }

protected:
    const Provider& GetProvider() const { return provider; }

    int ItemCount() const override { return static_cast<int>(items.size()); }
    void AppendItem(const SP<const RudidUtil::ISerializer>& element, GalleryControls& common) override
    {
        items.push_back(std::make_unique<ItemModel>(element, common));
    }
    std::string PresetIdAt(int row) const override { return GetItem(row)->GetInfoProvider()->GetInfo().name; }
    QVariant InfoProviderAt(int row) const override
    {
        return QVariant::fromValue(GetItem(row)->GetInfoProvider());
    }
    QVariant ControlsProviderAt(int row) const override
    {
        return QVariant::fromValue(GetItem(row)->GetControlsProvider());
    }
    QPixmap PreviewAt(int row) const override
    {
        return provider.GetPreview(GetPreviewSize(), GetItem(row)->GetInfoProvider()->GetPreviewInfo());
    }
    void CopyInfoAt(int row, const QVariant& value) override
    {
        const auto source = value.value<decltype(GetItem(row)->GetInfoProvider())>();
        if (!source)
            return;
        auto& target = GetItem(row)->GetInfoProvider()->GetInfo();
        // The source is read only: the panels hand in records they lend, whose writable side is refused.
        using Source = std::remove_reference_t<decltype(*source)>;
        target = static_cast<const Source&>(*source).GetInfo();
        target.id = DovizIded::ShapeInfoBase::NEW_ID;
    }

private:
    const Provider& provider;
    std::vector<std::unique_ptr<IItemModel>> items;
};

}  // namespace Tirvane
}  // namespace Zelbor
