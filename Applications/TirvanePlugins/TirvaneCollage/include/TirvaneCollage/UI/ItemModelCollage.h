#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>
#include <TirvaneCollage/UI/IItemModelCollage.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// One collage preset read from an element of the configuration's "items": its "Info" record (tool 25),
// which is also its picture's record, and the common controls with the preset's own merged in.
class TIRVANECOLLAGE_EXPORT ItemModelCollage : public virtual IItemModelCollage,
                                               public virtual IItemInfoProvider,
                                               public virtual IItemControlsProvider
{
public:
    ItemModelCollage(const SP<const RudidUtil::ISerializer>& element,
                     std::vector<ControlItem>& commonControls);
    ~ItemModelCollage() override;

    IItemControlsProvider::Ptr GetControlsProvider() override { return this; }
    IItemInfoProvider::Ptr GetInfoProvider() override { return this; }
    const std::vector<ControlItem>& GetControls() const override;
    const DovizIded::CollageInfo& GetInfo() const override;
    DovizIded::CollageInfo& GetInfo() override;
    const DovizIded::CollageInfo& GetPreviewInfo() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
