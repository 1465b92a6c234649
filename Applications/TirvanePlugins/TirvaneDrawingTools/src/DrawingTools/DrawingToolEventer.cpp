/*
 * Turns right clicks in a graphics view into a signal telling whether the click hit the selection
 * mask. The constructor registers the object as emitter of that signal on a connector bus. Each
 * right press emits once, with Copy on a hit and zero otherwise.
 */
#include <TirvaneDrawingTools/DrawingTools/DrawingToolEventer.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsView>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

DrawingToolEventer::DrawingToolEventer() : QObject(nullptr)
{
    // The leading 2 is the code Qt's SIGNAL macro puts before a signature.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SELECTED_AREA_CLICKED_INSIDE,
                                            this, "2selectedAreaClickedInside(MenuActionType)", false);
}

DrawingToolEventer::~DrawingToolEventer()
{
    // Sent while the QObject base, whose destructor drops the connections, still exists.
    emit selectedAreaClickedInside(static_cast<MenuActionType>(0));
}

void DrawingToolEventer::HandleMousePressEvent(QGraphicsView& view, DovizIded::IDovizIdedDrawer& drawer,
                                               QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    const SP<Proc::IDataVideo> mask = drawer.GetSelectionMask(-1);
    if (!mask) {
        emit selectedAreaClickedInside(static_cast<MenuActionType>(0));
        return;
    }
    const Conf::FrameInfo& info = *mask->GetFrameInfo();
    const qint64 width = info.width;
    const qint64 height = info.height;
    const QPointF scene = view.mapToScene(event->pos());
    const qint64 x = qRound(scene.x());
    const qint64 y = qRound(scene.y());
    bool inside = false;
    // Tests the rounded position: in a mask 10 wide, x 9.6 becomes 10 and misses, while -0.4
    // becomes 0 and counts. It must precede the unsigned casts, where a negative would wrap.
    if (x >= 0 && x < width && y >= 0 && y < height) {
        const SP<const Proc::IDataVideo> constMask = mask;
        inside = *constMask->GetPlane(0).GetOffsetPtr(static_cast<std::uint32_t>(x),
                                                      static_cast<std::uint32_t>(y)) != 0;
    }
    emit selectedAreaClickedInside(inside ? MenuActionType::Copy : static_cast<MenuActionType>(0));
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
