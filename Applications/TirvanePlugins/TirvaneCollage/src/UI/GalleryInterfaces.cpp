/*
 * Gives the three gallery interfaces their destructors and reads serialized gallery controls by
 * forwarding to the shared gallery functions, adding no handling of its own.
 */
#include <TirvaneCollage/UI/IItemControlsProvider.h>
#include <TirvaneCollage/UI/IItemInfoProvider.h>
#include <TirvaneCollage/UI/IItemModelCollage.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// Defaulted outside the classes, so these are the definitions that users of the interfaces link
// against.
IItemControlsProvider::~IItemControlsProvider() = default;
IItemInfoProvider::~IItemInfoProvider() = default;
IItemModelCollage::~IItemModelCollage() = default;

IItemControlsProvider::ControlItem DeserializeControlItem(const SP<const RudidUtil::ISerializer>& reader)
{
    return DeserializeGalleryControlItem(reader);
}

void DeserializeControls(const SP<const RudidUtil::ISerializer>& reader,
                         const std::function<void(IItemControlsProvider::ControlItem&&, bool)>& visitor)
{
    DeserializeGalleryControls(reader, visitor);
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
