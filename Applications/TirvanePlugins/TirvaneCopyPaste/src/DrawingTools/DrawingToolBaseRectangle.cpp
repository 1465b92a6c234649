/*
 * Gives the frame tool its rectangle cursor and manages the outline items that the tool owns but
 * the view's scene displays. Items leave the scene before they are deleted, and the destructor
 * does both, so the view must still exist then.
 */
#include <TirvaneCopyPaste/DrawingTools/DrawingToolBaseRectangle.h>

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

DrawingToolBaseRectangle::DrawingToolBaseRectangle(QGraphicsView& view,
                                                   const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolFrame(view, drawer)
{
    SetFrameCursor(QCursor(QPixmap(QStringLiteral(":/TirvaneUtil/Cursors/rectangle.png")), 16, 16));
}

DrawingToolBaseRectangle::~DrawingToolBaseRectangle()
{
    ClearPaths(true);
}

void DrawingToolBaseRectangle::ClearPaths(bool deleteItems)
{
    QGraphicsScene* scene = m_view.scene();
    for (const std::unique_ptr<TirvaneDrawingTools::PathItem>& path : m_paths) {
        if (scene && path->scene() == scene)
            scene->removeItem(path.get());
    }
    // With deleteItems false the items are only taken off the scene and stay in m_paths.
    if (deleteItems)
        m_paths.clear();
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
