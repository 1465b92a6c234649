/*
 * Hands out one preset's controls and declares the functions that read controls from serialized
 * data.
 */
#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneUtil/UI/Gallery/GalleryControlItem.h>

#include <QMetaType>

#include <functional>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The panel controls of one collage preset, in panel order.
class TIRVANECOLLAGE_EXPORT IItemControlsProvider
{
public:
    using Ptr = IItemControlsProvider*;
    using ControlItem = GalleryControlItem;

    virtual ~IItemControlsProvider();

    // The list stays with the provider, so the reference lasts no longer than the provider does.
    virtual const std::vector<ControlItem>& GetControls() const = 0;
};

TIRVANECOLLAGE_EXPORT IItemControlsProvider::ControlItem DeserializeControlItem(
    const SP<const RudidUtil::ISerializer>& reader);
// The visitor receives each control as an rvalue and may move it into its own list.
TIRVANECOLLAGE_EXPORT void DeserializeControls(
    const SP<const RudidUtil::ISerializer>& reader,
    const std::function<void(IItemControlsProvider::ControlItem&&, bool)>& visitor);

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

// Stands at global scope because the macro specialises a Qt template there; it lets a QVariant
// carry the raw pointer, which owns nothing.
Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneCollage::IItemControlsProvider::Ptr)
