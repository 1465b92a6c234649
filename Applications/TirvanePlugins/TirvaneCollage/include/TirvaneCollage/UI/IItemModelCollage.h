#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>
#include <TirvaneCollage/UI/IItemControlsProvider.h>
#include <TirvaneCollage/UI/IItemInfoProvider.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// One collage preset of the gallery, seen as its record and as its controls.
class TIRVANECOLLAGE_EXPORT IItemModelCollage
{
public:
    virtual ~IItemModelCollage();

    virtual IItemControlsProvider::Ptr GetControlsProvider() = 0;
    virtual IItemInfoProvider::Ptr GetInfoProvider() = 0;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
