/*
 * Keeps the border presets in row order and answers the base gallery model's questions about a
 * row. Each preset is parsed into an ItemModelBorder on append; ids and lent records come from its
 * info, while sizes and pictures come from its preview info through the PreviewProvider.
 */
#include <TirvaneBorder/UI/ModelBorder.h>

#include <TirvaneBorder/UI/ItemModelBorder.h>
#include <TirvaneBorder/UI/PreviewProvider.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

struct ModelBorder::Impl
{
    explicit Impl(const PreviewProvider& provider) : provider(provider) {}

    // Held by reference, so the provider must outlive the use of the model.
    const PreviewProvider& provider;
    // The items sit behind pointers, so the addresses GetItem returns stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<IItemModelBorder>> items;
};

ModelBorder::ModelBorder(const PreviewProvider& provider, QObject* parent)
    : PresetGalleryModel(parent), impl(std::make_unique<Impl>(provider))
{
}

ModelBorder::~ModelBorder() = default;

IItemModelBorder* ModelBorder::GetItem(int row) const
{
    // Gives null for a row out of range. The accessors below dereference the result unchecked, so
    // they need a row from 0 to ItemCount() - 1.
    return row >= 0 && row < ItemCount() ? impl->items[static_cast<std::size_t>(row)].get() : nullptr;
}

int ModelBorder::ItemCount() const
{
    return static_cast<int>(impl->items.size());
}

void ModelBorder::AppendItem(const SP<const RudidUtil::ISerializer>& element, GalleryControls& common)
{
    impl->items.push_back(std::make_unique<ItemModelBorder>(element, common));
}

std::string ModelBorder::PresetIdAt(int row) const
{
    return GetItem(row)->GetInfoProvider()->GetInfo().name;
}

QVariant ModelBorder::InfoProviderAt(int row) const
{
    return QVariant::fromValue(GetItem(row)->GetInfoProvider());
}

QVariant ModelBorder::ControlsProviderAt(int row) const
{
    return QVariant::fromValue(GetItem(row)->GetControlsProvider());
}

QSize ModelBorder::PreviewSizeAt(int row) const
{
    return impl->provider.GetPreviewSize(GetPreviewSize(), GetItem(row)->GetInfoProvider()->GetPreviewInfo());
}

QPixmap ModelBorder::PreviewAt(int row) const
{
    return impl->provider.GetPreview(GetPreviewSize(), GetItem(row)->GetInfoProvider()->GetPreviewInfo());
}

void ModelBorder::CopyInfoAt(int row, const QVariant& value)
{
    const IItemInfoProvider::Ptr source = value.value<IItemInfoProvider::Ptr>();
    if (!source)
        return;
    DovizIded::BorderInfo& target = GetItem(row)->GetInfoProvider()->GetInfo();
    // The source is read only: the panels hand in records they lend, whose writable side is refused.
    target = static_cast<const IItemInfoProvider*>(source)->GetInfo();
    // The assignment copied the id of the source as well; the preset must not keep the id of
    // another record.
    target.id = DovizIded::ShapeInfoBase::NEW_ID;
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
