#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneDrawingTools/DrawingTools/IDrawingToolSelectArea.h>
#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/DrawingTools/DrawingToolFrame.h>

#include <MediaCore/Settings/Point.h>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The frame tool as a selection base: the frame is the selection's rectangle, and the base keeps the
// outline items of the selection as the lasso bases do. Inside the frame the pointer shows the
// rectangle cursor.
class TIRVANECOPYPASTE_EXPORT DrawingToolBaseRectangle : public DrawingToolFrame,
                                                         public virtual IDrawingToolSelectArea
{
    Q_OBJECT

public:
    DrawingToolBaseRectangle(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBaseRectangle() override;

    // Takes the outline items off the scene; deleteItems also drops them.
    void ClearPaths(bool deleteItems);
    // The frame has no outline of points.
    std::vector<Proc::Geometry::Point<int>> Contour() const { return {}; }

protected:
    std::vector<std::unique_ptr<TirvaneDrawingTools::PathItem>> m_paths;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
