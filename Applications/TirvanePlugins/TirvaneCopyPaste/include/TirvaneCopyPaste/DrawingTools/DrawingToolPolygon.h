/*
 * Makes the polygonal lasso out of two existing parts: the base polygon tool supplies the drawing,
 * and the DrawingToolCopy template wraps it as a selection tool. Only creation through Create and
 * the tool's tracking name are added here.
 */
#pragma once

#include <TirvaneCopyPaste/DrawingTools/DrawingToolCopy.h>
#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBasePolygon.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The selection tool of the polygonal lasso.
class TIRVANECOPYPASTE_EXPORT DrawingToolPolygon
    : public DrawingToolCopy<TirvaneDrawingTools::DrawingToolBasePolygon>
{
public:
    static SP<IDrawingTool> Create(QGraphicsView& view, SP<DovizIded::IDovizIdedDrawer> drawer);

    DrawingToolPolygon(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolPolygon() override;

    std::string GetTrackToolType() const override;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
