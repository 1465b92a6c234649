#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The retouch eraser: the shared brush with the minus cursor.
class TIRVANERETOUCH_EXPORT DrawingToolErase : public TirvaneDrawingTools::DrawingToolBaseBrush
{
    Q_OBJECT

public:
    DrawingToolErase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolErase() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    void updateCursor() override;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
