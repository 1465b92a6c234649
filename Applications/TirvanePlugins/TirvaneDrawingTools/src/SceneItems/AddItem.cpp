/*
 * Puts a tool button into the scene that opens its IOpenable when clicked and is sized to the
 * group's bounds. The click handler holds a plain pointer, so the openable must outlive the
 * button.
 */
#include <TirvaneDrawingTools/SceneItems/AddItem.h>

#include <TirvaneUtil/UI/SceneItems/IGraphicsGroupItem.h>

#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

const QGraphicsItemGroup& OpenableGroup(IOpenable* openable)
{
    // The reference cast throws std::bad_cast if the openable is not also an IGraphicsGroupItem.
    return *dynamic_cast<IGraphicsGroupItem&>(*openable).GetGraphicsGroup();
}

}  // namespace

AddItem::AddItem(ISceneItem* owner, IOpenable* openable, QGraphicsView& view, const QString& objectName)
    : SceneGraphicsItemT<GraphicsProxyWidget>(owner), AdjustableGeometry(OpenableGroup(openable), *this, view)
{
    auto* button = new QToolButton();
    button->setObjectName(objectName);
    QObject::connect(button, &QToolButton::clicked, [openable] { openable->Open(); });
    setWidget(button);
    AdjustGeometryToGroup();
    setAcceptDrops(true);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
