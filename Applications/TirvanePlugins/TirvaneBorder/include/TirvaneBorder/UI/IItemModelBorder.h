#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>
#include <TirvaneBorder/UI/IItemControlsProvider.h>
#include <TirvaneBorder/UI/IItemInfoProvider.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// One border preset of the gallery, seen as its record and as its controls.
class TIRVANEBORDER_EXPORT IItemModelBorder
{
public:
    virtual ~IItemModelBorder();

    virtual IItemControlsProvider::Ptr GetControlsProvider() = 0;
    virtual IItemInfoProvider::Ptr GetInfoProvider() = 0;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
