#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QImage>
#include <QString>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// Gives collage cells their photographs and the few edits a cell offers. The edits replace the caller's
// frame pointer by a new frame and never write into the frame they are given.
class TIRVANECOLLAGE_EXPORT IEditImageHelper
{
public:
    virtual ~IEditImageHelper();

    // The photograph of a file; null when there is none or it cannot be read.
    virtual SP<Proc::IDataVideo> OpenFromPath(const QString& path) = 0;
    virtual SP<Proc::IDataVideo> OpenFromImage(const QImage& image) = 0;
    virtual void EnhanceImage(SP<Proc::IDataVideo>& frame) = 0;
    // A quarter turn; true turns clockwise.
    virtual void RotateFrame(SP<Proc::IDataVideo>& frame, bool clockwise) = 0;
    // A mirror image; true mirrors left to right, false top to bottom.
    virtual void FlipFrame(SP<Proc::IDataVideo>& frame, bool horizontal) = 0;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
