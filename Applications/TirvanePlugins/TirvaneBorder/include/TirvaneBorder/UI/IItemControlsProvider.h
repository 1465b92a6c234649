/*
 * Lets a border preset hand out its panel controls behind an interface, and declares the functions
 * that read such controls from a serializer.
 */
#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneUtil/UI/Gallery/GalleryControlItem.h>

#include <QMetaType>

#include <functional>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// The panel controls of one border preset, in panel order.
class TIRVANEBORDER_EXPORT IItemControlsProvider
{
public:
    using Ptr = IItemControlsProvider*;
    using ControlItem = GalleryControlItem;

    virtual ~IItemControlsProvider();

    // The list is returned by reference, so a caller that outlives the provider needs its own
    // copy.
    virtual const std::vector<ControlItem>& GetControls() const = 0;
};

TIRVANEBORDER_EXPORT IItemControlsProvider::ControlItem DeserializeControlItem(
    const SP<const RudidUtil::ISerializer>& reader);
// The visitor gets each control as an rvalue and may move it into its own storage.
TIRVANEBORDER_EXPORT void DeserializeControls(
    const SP<const RudidUtil::ISerializer>& reader,
    const std::function<void(IItemControlsProvider::ControlItem&&, bool)>& visitor);

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

// Lets a QVariant carry the bare pointer, which neither owns the provider nor keeps it alive.
Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneBorder::IItemControlsProvider::Ptr)
