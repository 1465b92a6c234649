#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <QColor>
#include <QPainterPath>

#include <memory>

class QGraphicsView;
class QPainter;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class ICollageHelper;

// Paints a collage's background in its colour. On the workspace (a view given) the whole canvas is
// filled on whole view pixels, so that the spacing's edges stay sharp at any zoom (the photographs are
// drawn over it); off-screen, or while the document renders, it paints in scene coordinates, and without
// a view the cells are cut out of the canvas.
class TIRVANECOLLAGE_EXPORT CollagePainter
{
public:
    static std::unique_ptr<CollagePainter> Create(const QGraphicsView* view, const ICollageHelper* helper);
    CollagePainter(const QGraphicsView* view, const ICollageHelper* helper);
    virtual ~CollagePainter();

    static QColor GetPadColor() { return Qt::transparent; }
    static void SetRenderHints(QPainter& painter);

    void SetRenderingStarted(bool started) { renderingStarted = started; }
    bool NeedFix() const;
    void Paint(QPainter& painter) const;
    // A scene path moved onto whole view pixels (unchanged unless NeedFix).
    QPainterPath FixPath(const QPainterPath& path) const;
    void SetPainter(QPainter& painter, const QColor& color) const;

private:
    const QGraphicsView* view;
    const ICollageHelper* helper;
    bool renderingStarted = false;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
