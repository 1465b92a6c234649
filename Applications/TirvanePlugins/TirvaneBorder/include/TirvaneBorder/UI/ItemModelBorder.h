#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>
#include <TirvaneBorder/UI/IItemModelBorder.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// One border preset read from an element of the configuration's "items": its "Info" record and its
// picture's "PreviewInfo" record (both of tool 24), and the common controls with the preset's own merged
// in and ordered by its "priority".
class TIRVANEBORDER_EXPORT ItemModelBorder : public virtual IItemModelBorder,
                                             public virtual IItemInfoProvider,
                                             public virtual IItemControlsProvider
{
public:
    ItemModelBorder(const SP<const RudidUtil::ISerializer>& element,
                    std::vector<ControlItem>& commonControls);
    ~ItemModelBorder() override;

    IItemControlsProvider::Ptr GetControlsProvider() override { return this; }
    IItemInfoProvider::Ptr GetInfoProvider() override { return this; }
    const std::vector<ControlItem>& GetControls() const override;
    const DovizIded::BorderInfo& GetInfo() const override;
    DovizIded::BorderInfo& GetInfo() override;
    const DovizIded::BorderInfo& GetPreviewInfo() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
