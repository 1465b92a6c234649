/*
 * Defines the destructors of the gallery interfaces and passes control parsing on to the shared
 * gallery functions, adding no logic of its own.
 */
#include <TirvaneBorder/UI/IItemControlsProvider.h>
#include <TirvaneBorder/UI/IItemInfoProvider.h>
#include <TirvaneBorder/UI/IItemModelBorder.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// Deleting an item through an interface pointer, as the list in ModelBorder does, also runs the
// matching destructor here.
IItemControlsProvider::~IItemControlsProvider() = default;
IItemInfoProvider::~IItemInfoProvider() = default;
IItemModelBorder::~IItemModelBorder() = default;

IItemControlsProvider::ControlItem DeserializeControlItem(const SP<const RudidUtil::ISerializer>& reader)
{
    return DeserializeGalleryControlItem(reader);
}

void DeserializeControls(const SP<const RudidUtil::ISerializer>& reader,
                         const std::function<void(IItemControlsProvider::ControlItem&&, bool)>& visitor)
{
    DeserializeGalleryControls(reader, visitor);
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
