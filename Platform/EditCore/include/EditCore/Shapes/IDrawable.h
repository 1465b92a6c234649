#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/CropInfo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

// Something that can render itself into a frame: the workspace scene, whose shapes the drawer bakes into
// the image when it applies them and when it exports. The drawer calls it on the interface thread.
class EDITCORE_EXPORT IDrawable
{
public:
    // The picture of the whole frame less the margins of crop (left, right, top and bottom, in pixels;
    // all zero for the whole frame, which is what the drawer asks for). Null when nothing is left.
    virtual SP<Proc::IDataVideo> GetVideo(const Proc::CropInfo& crop) = 0;

    virtual ~IDrawable();
};

}  // namespace DovizIded
}  // namespace Zelbor
