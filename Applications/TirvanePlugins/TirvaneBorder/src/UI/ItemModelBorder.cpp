/*
 * Holds one border preset, which GalleryPreset builds from a serialized element and the common
 * controls, and hands out its controls and records, the latter as BorderInfo.
 */
#include <TirvaneBorder/UI/ItemModelBorder.h>

#include <TirvaneUtil/UI/Gallery/GalleryPreset.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

struct ItemModelBorder::Impl
{
    Impl(const SP<const RudidUtil::ISerializer>& element, const std::vector<ControlItem>& common)
        : preset(element, common, DovizIded::IToolsId::Border, DovizIded::BorderInfo::CLASS_ID, true)
    {
    }

    GalleryPreset preset;
};

// The common controls are only read here, since Impl takes them by const reference.
ItemModelBorder::ItemModelBorder(const SP<const RudidUtil::ISerializer>& element,
                                 std::vector<ControlItem>& commonControls)
    : impl(std::make_unique<Impl>(element, commonControls))
{
}

ItemModelBorder::~ItemModelBorder() = default;

const std::vector<IItemControlsProvider::ControlItem>& ItemModelBorder::GetControls() const
{
    return impl->preset.controls;
}

const DovizIded::BorderInfo& ItemModelBorder::GetInfo() const
{
    return impl->preset.info->ToBorderInfo();
}

DovizIded::BorderInfo& ItemModelBorder::GetInfo()
{
    // Writable so that ModelBorder::CopyInfoAt can overwrite the preset in place; the preview
    // record is given out as const only.
    return impl->preset.info->ToBorderInfo();
}

const DovizIded::BorderInfo& ItemModelBorder::GetPreviewInfo() const
{
    return impl->preset.previewInfo->ToBorderInfo();
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
