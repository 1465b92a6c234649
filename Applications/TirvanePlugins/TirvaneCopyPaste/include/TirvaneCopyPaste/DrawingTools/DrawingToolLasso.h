/*
 * Binds the selection tool template to the freehand lasso base, adding a factory and the tool type
 * that the template leaves open.
 */
#pragma once

#include <TirvaneCopyPaste/DrawingTools/DrawingToolCopy.h>
#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLasso.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The selection tool of the freehand lasso.
class TIRVANECOPYPASTE_EXPORT DrawingToolLasso
    : public DrawingToolCopy<TirvaneDrawingTools::DrawingToolBaseLasso>
{
public:
    static SP<IDrawingTool> Create(QGraphicsView& view, SP<DovizIded::IDovizIdedDrawer> drawer);

    DrawingToolLasso(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolLasso() override;

    // ProcessSelection sends this value with each selection it shows.
    std::string GetTrackToolType() const override;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
