#pragma once

#include <TirvaneDrawingTools/SceneItems/Patch/PatchItemBase.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>

namespace Zelbor {
namespace Util {
class ImageUtils;
}  // namespace Util
namespace Tirvane {
namespace TirvaneDrawingTools {

// A painted patch shown as a pixmap item at its left and top edges.
class TIRVANEDRAWINGTOOLS_EXPORT PatchItemPixmap : public PatchItemBase
{
public:
    PatchItemPixmap(QGraphicsScene& scene, const DovizIded::IDovizIdedDrawerPainter::PaintPatch& patch,
                    const Util::ImageUtils& imageUtils);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
