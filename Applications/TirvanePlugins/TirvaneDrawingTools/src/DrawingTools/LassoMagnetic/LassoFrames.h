#pragma once

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {
class IDovizIdedDrawer;
}  // namespace DovizIded
namespace Proc {
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneDrawingTools {

// The pictures the magnetic lasso works on, made from the document's current frame by its drawer: the
// image as planar colour (for the edge search) and its alpha plane, kept only when the image has a
// transparent pixel.
class LassoFrames
{
public:
    // Both null without a drawer or a frame.
    static void Prepare(const SP<DovizIded::IDovizIdedDrawer>& drawer, SP<Proc::IDataVideo>& image,
                        SP<Proc::IDataVideo>& alpha);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
