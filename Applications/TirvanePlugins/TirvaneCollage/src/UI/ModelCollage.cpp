/*
 * Keeps the collage presets as a list of owned items and answers the base gallery model's
 * questions about a row from them. Each answer goes through GetItem and then through the item's
 * info or controls provider. Pictures come from a PreviewProvider that the model borrows.
 */
#include <TirvaneCollage/UI/ModelCollage.h>

#include <TirvaneCollage/UI/ItemModelCollage.h>
#include <TirvaneCollage/UI/PreviewProvider.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

struct ModelCollage::Impl
{
    explicit Impl(const PreviewProvider& provider) : provider(provider) {}

    // Held by reference and not owned: the provider has to outlive the model.
    const PreviewProvider& provider;
    std::vector<std::unique_ptr<IItemModelCollage>> items;
};

ModelCollage::ModelCollage(const PreviewProvider& provider, QObject* parent)
    : PresetGalleryModel(parent), impl(std::make_unique<Impl>(provider))
{
}

ModelCollage::~ModelCollage() = default;

// Returns null for a row outside 0 to ItemCount() - 1. The item stays owned by the model, so
// callers must not delete it.
IItemModelCollage* ModelCollage::GetItem(int row) const
{
    return row >= 0 && row < ItemCount() ? impl->items[static_cast<std::size_t>(row)].get() : nullptr;
}

int ModelCollage::ItemCount() const
{
    return static_cast<int>(impl->items.size());
}

void ModelCollage::AppendItem(const SP<const RudidUtil::ISerializer>& element, GalleryControls& common)
{
    impl->items.push_back(std::make_unique<ItemModelCollage>(element, common));
}

// The preset's name serves as its id. Like the other per-row answers below, this expects a valid
// row, because the item is used without a null check.
std::string ModelCollage::PresetIdAt(int row) const
{
    return GetItem(row)->GetInfoProvider()->GetInfo().name;
}

QVariant ModelCollage::InfoProviderAt(int row) const
{
    return QVariant::fromValue(GetItem(row)->GetInfoProvider());
}

QVariant ModelCollage::ControlsProviderAt(int row) const
{
    return QVariant::fromValue(GetItem(row)->GetControlsProvider());
}

// The row does not matter: all presets share one preview size.
QSize ModelCollage::PreviewSizeAt(int) const
{
    return GetPreviewSize();
}

QPixmap ModelCollage::PreviewAt(int row) const
{
    return impl->provider.GetPreview(GetPreviewSize(), GetItem(row)->GetInfoProvider()->GetPreviewInfo());
}

void ModelCollage::CopyInfoAt(int row, const QVariant& value)
{
    // A variant that holds no provider pointer yields null here, and the row then keeps its
    // record.
    const IItemInfoProvider::Ptr source = value.value<IItemInfoProvider::Ptr>();
    if (!source)
        return;
    DovizIded::CollageInfo& target = GetItem(row)->GetInfoProvider()->GetInfo();
    // The source is read only: the panels hand in records they lend, whose writable side is refused.
    target = static_cast<const IItemInfoProvider*>(source)->GetInfo();
    // Assigning the whole record also brought the source's id along; resetting it keeps the row
    // from passing for the shape it was copied from.
    target.id = DovizIded::ShapeInfoBase::NEW_ID;
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
