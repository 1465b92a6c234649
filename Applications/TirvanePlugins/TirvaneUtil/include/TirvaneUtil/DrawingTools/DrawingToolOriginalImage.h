#pragma once

#include <TirvaneUtil/DrawingTools/DrawingToolOriginalBase.h>

namespace Zelbor {
namespace Tirvane {

// The overlay compare: the scene shows only the unedited image, at the unedited frame's size.
class TIRVANEUTIL_EXPORT DrawingToolOriginalImage : public DrawingToolOriginalBase
{
    Q_OBJECT

public:
    DrawingToolOriginalImage(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolOriginalImage() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
};

}  // namespace Tirvane
}  // namespace Zelbor
