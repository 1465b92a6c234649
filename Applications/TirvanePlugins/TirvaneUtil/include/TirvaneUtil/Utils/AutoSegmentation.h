#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <PictureParams/SettingsEffectSegmentation.h>

namespace Zelbor {
namespace Tirvane {

// The background removal's automatic selection of the photo's main object, as its "AutoSegmentation"
// button hands it to the document's drawer.
class TIRVANEUTIL_EXPORT AutoSegmentation
{
public:
    // The neural segmentation: object 255 and background 0, no clean-up, the model looked for in the
    // "libraries" resource folder.
    static Proc::SettingsEffectSegmentation Settings();
    // The effect package of the background removal holding that one segmentation.
    static DovizIded::EffectsSettings Package();
};

}  // namespace Tirvane
}  // namespace Zelbor
