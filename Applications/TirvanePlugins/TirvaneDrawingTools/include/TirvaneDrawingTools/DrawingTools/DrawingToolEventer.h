#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>

#include <QObject>

class QGraphicsView;
class QMouseEvent;

namespace Zelbor {
namespace DovizIded {
class IDovizIdedDrawer;
}  // namespace DovizIded
namespace Tirvane {
namespace TirvaneDrawingTools {

// Tells the window whether the Edit menu's copy applies where the user right-clicked: a right press on a
// selected pixel (a non-zero mask byte) enables copy (2), any other right press disables it (0), over
// SELECTED_AREA_CLICKED_INSIDE. Copy is disabled when the object goes away.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolEventer : public QObject
{
    Q_OBJECT

public:
    DrawingToolEventer();
    ~DrawingToolEventer() override;

    void HandleMousePressEvent(QGraphicsView& view, DovizIded::IDovizIdedDrawer& drawer, QMouseEvent* event);

signals:
    void selectedAreaClickedInside(MenuActionType actions);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
