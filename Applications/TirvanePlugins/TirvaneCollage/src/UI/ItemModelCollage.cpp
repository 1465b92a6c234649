/*
 * Wraps one gallery preset, read from its serialized element together with the common controls, as
 * a collage item. The preset owns the controls and the record; the getters hand out references
 * into it.
 */
#include <TirvaneCollage/UI/ItemModelCollage.h>

#include <TirvaneUtil/UI/Gallery/GalleryPreset.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

struct ItemModelCollage::Impl
{
    Impl(const SP<const RudidUtil::ISerializer>& element, const std::vector<ControlItem>& common)
        : preset(element, common, DovizIded::IToolsId::Collage, DovizIded::CollageInfo::CLASS_ID, false)
    {
    }

    GalleryPreset preset;
};

// The common controls arrive by non-const reference but go on to the preset as const, so this
// constructor leaves the caller's list unchanged.
ItemModelCollage::ItemModelCollage(const SP<const RudidUtil::ISerializer>& element,
                                   std::vector<ControlItem>& commonControls)
    : impl(std::make_unique<Impl>(element, commonControls))
{
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
ItemModelCollage::~ItemModelCollage() = default;

const std::vector<IItemControlsProvider::ControlItem>& ItemModelCollage::GetControls() const
{
    return impl->preset.controls;
}

const DovizIded::CollageInfo& ItemModelCollage::GetInfo() const
{
    return impl->preset.info->ToCollageInfo();
}

DovizIded::CollageInfo& ItemModelCollage::GetInfo()
{
    return impl->preset.info->ToCollageInfo();
}

// The preview is drawn from the same record that GetInfo returns, so an edit made there shows in
// the next picture generated from it.
const DovizIded::CollageInfo& ItemModelCollage::GetPreviewInfo() const
{
    return impl->preset.info->ToCollageInfo();
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
