#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The retouch brush (skin, wrinkles, mascara, teeth): the shared brush with the plus cursor.
class TIRVANERETOUCH_EXPORT DrawingToolBrush : public TirvaneDrawingTools::DrawingToolBaseBrush
{
    Q_OBJECT

public:
    DrawingToolBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBrush() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    void updateCursor() override;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
